/*
 * Resolves asset path text to objects. Path text is first brought to the "/Package.Asset:Sub"
 * shape, then searched for among the objects in memory, and only when that finds nothing does the
 * asset store run a factory to make the asset. The soft path types and the static load functions
 * are front ends to that sequence. The store's entries and its list of running loads are one
 * process-wide state, keyed by case-folded package path. The package name helpers at the end do
 * the text splitting the rest depends on.
 */
#include "ObjectInternals.h"

#include "Misc/StringUtils.h"

#include <algorithm>
#include <map>

using namespace NorvaUObject;

namespace
{
// Store keys are built with this both when registering and when looking up; using it on one side
// only would make mixed-case paths miss their entry.
FString Lower(std::string_view S)
{
	FString Out(S);
	for (char& C : Out)
	{
		C = StringUtils::FoldAscii(C);
	}
	return Out;
}

/** "/Game/A/B" -> "/Game/A/B.B"; full object paths unchanged. */
FString ToObjectPath(std::string_view Path)
{
	// The tests below look at the first character and at the dot, so the decoration has to be gone
	// before them.
	Path = StripPathDecoration(Path);
	if (Path.empty() || Path.find('.') != std::string_view::npos || Path.front() != '/')
	{
		return FString(Path);
	}
	// "/Game/A/B:Mesh" is cut into "/Game/A/B" and ":Mesh" and becomes "/Game/A/B.B:Mesh". Without
	// a colon, substr up to npos takes the whole text as the package.
	const size_t Colon = Path.find(':');
	const std::string_view Package = Path.substr(0, Colon);
	FString Result(Package);
	Result += '.';
	Result += FPackageName::GetShortName(Package);
	if (Colon != std::string_view::npos)
	{
		Result += Path.substr(Colon);
	}
	return Result;
}
} // namespace

// ---------------------------------------------------------------------------

FSoftObjectPath::FSoftObjectPath(const UObject* Object)
{
	if (!Object)
	{
		return;
	}
	// The asset is the object directly inside a package; deeper objects are its sub path.
	const UObject* Asset = Object;
	// For an object C inside B inside asset A of a package, the climb from C stops at A, whose
	// outer is the package.
	while (Asset->GetOuter() && !Asset->GetOuter()->IsA(UPackage::StaticClass()))
	{
		Asset = Asset->GetOuter();
	}
	// Covers an object that is itself the asset or has no outer, and a chain that ends without
	// meeting a package. The full path name then goes into AssetPath and SubPath stays empty.
	if (Asset == Object || !Asset->GetOuter())
	{
		AssetPath = Object->GetPathName();
	}
	else
	{
		AssetPath = Asset->GetPathName();
		// Taken relative to Asset, so that joining both parts does not repeat the asset's own
		// path.
		SubPath = Object->GetPathName(Asset);
	}
}

// Replaces both parts: "/Game/A/B.B:Mesh.Part" gives AssetPath "/Game/A/B.B" and SubPath
// "Mesh.Part". Empty text or "None" leaves the path null.
void FSoftObjectPath::SetPath(std::string_view Path)
{
	Path = StripPathDecoration(Path);
	AssetPath.clear();
	SubPath.clear();
	if (Path.empty() || Path == "None" || Path == "none")
	{
		return;
	}
	const FString Full = ToObjectPath(Path);
	const size_t Dot = Full.find('.');
	// The search starts at the first dot, so a colon before it does not split the text. With no
	// dot it starts at the beginning: "Foo:Bar" gives "Foo" and "Bar".
	const size_t Colon = Full.find(':', Dot == FString::npos ? 0 : Dot);
	if (Colon == FString::npos)
	{
		AssetPath = Full;
	}
	else
	{
		AssetPath = Full.substr(0, Colon);
		SubPath = Full.substr(Colon + 1);
	}
	// Without a sub-path the asset path ends the text, where every read trims blanks:
	// keep it as it will read back.
	if (SubPath.empty())
	{
		AssetPath = FString(StringUtils::TrimView(AssetPath));
	}
}

FString FSoftObjectPath::GetLongPackageName() const { return FPackageName::ObjectPathToPackageName(AssetPath); }

FString FSoftObjectPath::GetAssetName() const { return FPackageName::ObjectPathToObjectName(AssetPath); }

UObject* FSoftObjectPath::ResolveObject() const
{
	// Searches by the full text, sub path included, and does not go to the asset store as TryLoad
	// can.
	return IsNull() ? nullptr : StaticFindObject(nullptr, nullptr, ToString());
}

UObject* FSoftObjectPath::TryLoad() const
{
	if (IsNull())
	{
		return nullptr;
	}
	// Asking for UObject accepts an object of any class. The flags silence the warnings of
	// StaticLoadObject, but FAssetStore::LoadAsset can still log its own.
	return StaticLoadObject(UObject::StaticClass(), nullptr, ToString(), nullptr, LOAD_Quiet | LOAD_NoWarn);
}

bool FSoftObjectPath::operator==(const FSoftObjectPath& Other) const
{
	return StringUtils::EqualsIgnoreCase(AssetPath, Other.AssetPath) && StringUtils::EqualsIgnoreCase(SubPath, Other.SubPath);
}

// Must ignore case just as operator== does: two paths that compare equal have to hash equal, or
// hashed containers would hold both.
uint32 GetTypeHash(const FSoftObjectPath& Path)
{
	return uint32(StringUtils::HashIgnoreCase(Path.ToString()));
}

bool FSoftObjectPath::ExportTextItem(FString& ValueStr, const FSoftObjectPath&, UObject*, int32 PortFlags, UObject*) const
{
	// Quotes keep a comma or closing bracket inside the path from ending the item when
	// ImportTextItem reads it back.
	if (PortFlags & PPF_Delimited)
	{
		ValueStr += '"' + ToString() + '"';
	}
	else
	{
		ValueStr += IsNull() ? FString("None") : ToString();
	}
	return true;
}

// On success Buffer is moved past the text that was read. On failure, a null buffer or a missing
// closing quote, neither Buffer nor the path is changed.
bool FSoftObjectPath::ImportTextItem(const TCHAR*& Buffer, int32, UObject*, FOutputDevice*)
{
	if (!Buffer)
	{
		return false;
	}
	const TCHAR* End = Buffer;
	if (*End == '"')
	{
		++End;
		while (*End && *End != '"')
		{
			++End;
		}
		if (*End != '"')
		{
			return false;
		}
		// For "ab" in quotes End is Buffer + 3, so the length is 2 and both quotes stay out;
		// Buffer then continues after the closing quote.
		SetPath(std::string_view(Buffer + 1, size_t(End - Buffer - 1)));
		Buffer = End + 1;
		return true;
	}
	// The comma or bracket that ends an unquoted item is left for the caller to read. An empty
	// item is accepted and gives a null path.
	while (*End && *End != ',' && *End != ')')
	{
		++End;
	}
	SetPath(std::string_view(Buffer, size_t(End - Buffer)));
	Buffer = End;
	return true;
}

FSoftClassPath::FSoftClassPath(const UClass* Class) : FSoftObjectPath(static_cast<const UObject*>(Class)) {}

// The cast gives null when the path leads to an object that is not a class.
UClass* FSoftClassPath::ResolveClass() const { return Cast<UClass>(ResolveObject()); }

// ---------------------------------------------------------------------------
// Loading

UObject* StaticLoadObject(const UClass* Class, UObject* InOuter, std::string_view Name, const TCHAR* Filename, uint32 LoadFlags, void*, bool, void*)
{
	(void)Filename;
	// Either flag alone is enough to silence the warnings.
	const bool bQuiet = (LoadFlags & (LOAD_Quiet | LOAD_NoWarn)) != 0;
	const UClass* WantedClass = Class ? Class : UObject::StaticClass();
	std::string_view Path = StripPathDecoration(Name);
	if (Path.empty() || Path == "None")
	{
		return nullptr;
	}
	// With an outer given, Name is searched for inside it only; the store is not asked, because
	// its entries are known by full path.
	if (InOuter)
	{
		UObject* Found = StaticFindObject(WantedClass, InOuter, Path);
		if (!Found && !bQuiet)
		{
			UE_LOG(LogUObjectGlobals, Warning, "Failed to find object '%s %s.%s'", WantedClass->GetName().c_str(), InOuter->GetPathName().c_str(), FString(Path).c_str());
		}
		return Found;
	}
	const FString ObjectPath = ToObjectPath(Path);
	// Searched without a class so that an object of the wrong class is found here and reported
	// below as a mismatch, not as missing.
	UObject* Found = StaticFindObject(nullptr, nullptr, ObjectPath);
	// Registered package names must begin with '/', so other text cannot name a store entry.
	if (!Found && !ObjectPath.empty() && ObjectPath[0] == '/')
	{
		Found = FAssetStore::Get().LoadAsset(ObjectPath);
	}
	if (Found && !Found->IsA(WantedClass))
	{
		if (!bQuiet)
		{
			UE_LOG(LogUObjectGlobals, Warning, "'%s' is a %s, not a %s", ObjectPath.c_str(), Found->GetClass()->GetName().c_str(), WantedClass->GetName().c_str());
		}
		return nullptr;
	}
	if (!Found && !bQuiet)
	{
		UE_LOG(LogUObjectGlobals, Warning, "Failed to find object '%s %s'", WantedClass->GetName().c_str(), ObjectPath.c_str());
	}
	return Found;
}

UClass* StaticLoadClass(const UClass* BaseClass, UObject* InOuter, std::string_view Name, const TCHAR* Filename, uint32 LoadFlags, void* Sandbox)
{
	// First any UClass is accepted, then the parent is checked. A null BaseClass skips that check.
	UClass* Class = Cast<UClass>(StaticLoadObject(UClass::StaticClass(), InOuter, Name, Filename, LoadFlags, Sandbox));
	if (Class && BaseClass && !Class->IsChildOf(BaseClass))
	{
		if (!(LoadFlags & (LOAD_Quiet | LOAD_NoWarn)))
		{
			UE_LOG(LogUObjectGlobals, Warning, "LoadClass: %s is not a child class of %s", Class->GetPathName().c_str(), BaseClass->GetPathName().c_str());
		}
		return nullptr;
	}
	return Class;
}

// ---------------------------------------------------------------------------

FTopLevelAssetPath::FTopLevelAssetPath(std::string_view Path)
{
	Path = StripPathDecoration(Path);
	const size_t Dot = Path.find('.');
	// "/Script/Engine.Actor" passes. Text without a dot, with nothing after the dot, or with a
	// second '.' or ':' names no top-level asset and leaves both names unset.
	if (Path.size() < 2 || Path.front() != '/' || Dot == std::string_view::npos || Dot + 1 >= Path.size()
		|| Path.find_first_of(".:", Dot + 1) != std::string_view::npos)
	{
		return;
	}
	PackageName = FName(Path.substr(0, Dot));
	AssetName = FName(Path.substr(Dot + 1));
}

FTopLevelAssetPath::FTopLevelAssetPath(FName InPackageName, FName InAssetName)
{
	// Both names or neither: a half-given pair leaves the path null.
	if (!InPackageName.IsNone() && !InAssetName.IsNone())
	{
		PackageName = InPackageName;
		AssetName = InAssetName;
	}
}

FString FTopLevelAssetPath::ToString() const { return IsNull() ? FString() : PackageName.ToString() + "." + AssetName.ToString(); }

// ---------------------------------------------------------------------------
// Asset store

struct FAssetStore::FImpl final : public FGCObject
{
	// An entry has either a Factory or an Object. Each Register overload clears the other field
	// when it replaces an entry.
	struct FEntry
	{
		// Keeps the spelling given at registration, since the map key has lost it; GetPackagePaths
		// returns this one.
		FString PackagePath;
		FFactory Factory;
		UObject* Object = nullptr; // a registered object the store keeps alive
		FString AssetClassPath;
	};
	std::map<FString, FEntry> Entries; // by lower-case package path
	// Keys of the packages whose factories are running now, innermost last. LoadAsset refuses a
	// package found here.
	TArray<FString> Loading;

	void AddReferencedObjects(FReferenceCollector& Collector) override
	{
		for (auto& [Key, Entry] : Entries)
		{
			(void)Key;
			// Entries registered with a factory pass a null pointer here.
			Collector.AddReferencedObject(Entry.Object);
		}
	}
	FString GetReferencerName() const override { return "FAssetStore"; }
};

FAssetStore& FAssetStore::Get()
{
	// Never deleted, so the store can still be reached while static objects are being destroyed.
	static FAssetStore* Store = new FAssetStore();
	return *Store;
}

FAssetStore::FImpl& FAssetStore::Impl() const
{
	// One instance behind every FAssetStore, so state is shared whichever object the call came
	// through.
	static FImpl* Instance = new FImpl();
	return *Instance;
}

bool FAssetStore::Register(std::string_view PackagePath, FFactory Factory, std::string_view AssetClassPath)
{
	const FString Package = FPackageName::ObjectPathToPackageName(StripPathDecoration(PackagePath));
	FString Reason;
	if (!Factory || !FPackageName::IsValidLongPackageName(Package, false, &Reason))
	{
		UE_LOG(LogStreaming, Warning, "FAssetStore: cannot register '%s': %s", FString(PackagePath).c_str(), Factory ? Reason.c_str() : "no factory");
		return false;
	}
	// Registering a package again replaces its entry, and an object held by the old entry is no
	// longer kept alive by the store.
	FImpl::FEntry& Entry = Impl().Entries[Lower(Package)];
	Entry.PackagePath = Package;
	Entry.Factory = std::move(Factory);
	Entry.Object = nullptr;
	Entry.AssetClassPath = FString(StripPathDecoration(AssetClassPath));
	return true;
}

bool FAssetStore::Register(std::string_view PackagePath, UObject* Object)
{
	const FString Package = FPackageName::ObjectPathToPackageName(StripPathDecoration(PackagePath));
	FString Reason;
	if (!IsValid(Object) || !FPackageName::IsValidLongPackageName(Package, false, &Reason))
	{
		UE_LOG(LogStreaming, Warning, "FAssetStore: cannot register '%s': %s", FString(PackagePath).c_str(), Object ? Reason.c_str() : "no object");
		return false;
	}
	UPackage* Outer = CreatePackage(Package);
	const FString AssetName = FPackageName::GetShortName(Package);
	// LoadAsset finds a registered object by its path, so for "/Game/A/B" it must be named "B"
	// directly inside that package. The entry is written after this move, so a failed move leaves
	// any earlier entry in place.
	if (!Outer || ((Object->GetOuter() != Outer || Object->GetName() != AssetName) && !Object->Rename(AssetName.c_str(), Outer)))
	{
		UE_LOG(LogStreaming, Warning, "FAssetStore: cannot move %s to %s", Object->GetFullName().c_str(), Package.c_str());
		return false;
	}
	Object->SetFlags(RF_Public | RF_Standalone);
	FImpl::FEntry& Entry = Impl().Entries[Lower(Package)];
	Entry.PackagePath = Package;
	Entry.Factory = nullptr;
	Entry.Object = Object;
	Entry.AssetClassPath = Object->GetClass()->GetPathName();
	return true;
}

bool FAssetStore::Unregister(std::string_view PackagePath)
{
	// Removes the entry only; an object already made is not destroyed here.
	return Impl().Entries.erase(Lower(FPackageName::ObjectPathToPackageName(StripPathDecoration(PackagePath)))) > 0;
}

bool FAssetStore::Contains(std::string_view PackagePath) const
{
	return Impl().Entries.count(Lower(FPackageName::ObjectPathToPackageName(StripPathDecoration(PackagePath)))) > 0;
}

FString FAssetStore::GetAssetClassPath(std::string_view PackagePath) const
{
	const auto It = Impl().Entries.find(Lower(FPackageName::ObjectPathToPackageName(StripPathDecoration(PackagePath))));
	return It == Impl().Entries.end() ? FString() : It->second.AssetClassPath;
}

TArray<FString> FAssetStore::GetPackagePaths(std::string_view Prefix) const
{
	const FString LowerPrefix = Lower(Prefix);
	TArray<FString> Paths;
	for (const auto& [Key, Entry] : Impl().Entries)
	{
		// A plain text prefix: "/Game/A" also matches "/Game/AB/C", and an empty prefix matches
		// everything. Results come in the order of the folded keys.
		if (Key.compare(0, LowerPrefix.size(), LowerPrefix) == 0)
		{
			Paths.push_back(Entry.PackagePath);
		}
	}
	return Paths;
}

UObject* FAssetStore::LoadAsset(std::string_view InObjectPath)
{
	const FString ObjectPath = ToObjectPath(InObjectPath);
	if (UObject* Loaded = StaticFindObject(nullptr, nullptr, ObjectPath))
	{
		return Loaded;
	}
	const FString Package = FPackageName::ObjectPathToPackageName(ObjectPath);
	FImpl& Store = Impl();
	auto It = Store.Entries.find(Lower(Package));
	if (It == Store.Entries.end() || !It->second.Factory)
	{
		return nullptr; // not in the store, or a registered object that is not this path
	}
	// A factory that asks for its own package, directly or through other assets, would recurse
	// without end; it gets null instead.
	if (std::find(Store.Loading.begin(), Store.Loading.end(), Lower(Package)) != Store.Loading.end())
	{
		UE_LOG(LogStreaming, Error, "FAssetStore: %s loads itself", Package.c_str());
		return nullptr;
	}
	// The asset may refer to a sub object; the factory makes the top-level asset.
	FString AssetPath = ObjectPath;
	const size_t Colon = AssetPath.find(':');
	if (Colon != FString::npos)
	{
		AssetPath.resize(Colon);
	}
	const FString AssetName = FPackageName::ObjectPathToObjectName(AssetPath);
	UPackage* Outer = CreatePackage(Package);
	if (!Outer)
	{
		return nullptr;
	}
	Store.Loading.push_back(Lower(Package));
	// The copy keeps the callable alive even if the factory replaces or removes its own entry
	// while it runs.
	const FFactory Factory = It->second.Factory; // the factory may register more assets
	// The asset may already exist when only the requested sub object was missing; the factory is
	// not run a second time then.
	UObject* Asset = StaticFindObject(nullptr, nullptr, AssetPath);
	if (!Asset)
	{
		Asset = Factory(Outer, FName(AssetName));
	}
	Store.Loading.pop_back();
	if (!Asset)
	{
		UE_LOG(LogStreaming, Warning, "FAssetStore: the factory of %s made nothing", Package.c_str());
		return nullptr;
	}
	// A factory may create its object elsewhere or under another name; without the move, later
	// searches by path would miss it and run the factory again.
	if ((Asset->GetOuter() != Outer || Asset->GetName() != AssetName) && !Asset->Rename(AssetName.c_str(), Outer))
	{
		UE_LOG(LogStreaming, Warning, "FAssetStore: cannot place %s at %s", Asset->GetFullName().c_str(), AssetPath.c_str());
		return nullptr;
	}
	Asset->SetFlags(RF_Public | RF_WasLoaded | RF_LoadCompleted);
	// A sub object is searched for again now that its asset exists, and stays null if the factory
	// did not make it.
	return Colon == FString::npos ? Asset : StaticFindObject(nullptr, nullptr, ObjectPath);
}

// ---------------------------------------------------------------------------

bool FPackageName::DoesPackageExist(std::string_view LongPackageName, FString* OutFilename, bool)
{
	const FString Package = ObjectPathToPackageName(StripPathDecoration(LongPackageName));
	if (OutFilename)
	{
		OutFilename->clear();
	}
	if (Package.empty())
	{
		return false;
	}
	if (FAssetStore::Get().Contains(Package))
	{
		if (OutFilename)
		{
			*OutFilename = Package + ".uasset";
		}
		return true;
	}
	// The 8 is the length of "/Script/". Such packages have no store entry here and count as
	// existing only while they can be found in memory.
	return Package.compare(0, 8, "/Script/") == 0 && FindPackage(nullptr, Package) != nullptr;
}

bool FPackageName::IsValidLongPackageName(std::string_view Name, bool, FString* OutReason)
{
	auto Fail = [OutReason](const char* Reason) {
		if (OutReason)
		{
			*OutReason = Reason;
		}
		return false;
	};
	if (Name.size() < 2 || Name.front() != '/')
	{
		return Fail("a package name starts with '/'");
	}
	// '.' and ':' separate the parts of an object path, so a package name holding one could not be
	// split back.
	if (Name.find_first_of(".:\\\"',*?<>|") != std::string_view::npos)
	{
		return Fail("a package name has none of . : \\ \" ' , * ? < > |");
	}
	// The search from index 1 asks for a second slash: "/Game" fails, "/Game/A" passes, and
	// "/Game/" fails on its last character.
	if (Name.back() == '/' || Name.find("//") != std::string_view::npos || Name.find('/', 1) == std::string_view::npos)
	{
		return Fail("a package name is /Root/Name");
	}
	return true;
}

bool FPackageName::IsValidObjectPath(std::string_view Path, FString* OutReason)
{
	const size_t Dot = Path.find('.');
	if (Dot == std::string_view::npos || Dot + 1 >= Path.size())
	{
		if (OutReason)
		{
			*OutReason = "an object path is /Root/Package.Object";
		}
		return false;
	}
	// Only the part before the first dot is checked further; the object name just has to be
	// non-empty.
	return IsValidLongPackageName(Path.substr(0, Dot), false, OutReason);
}

FString FPackageName::ObjectPathToPackageName(std::string_view ObjectPath)
{
	// Cuts at the first separator: "/Game/A/B.B:Mesh" gives "/Game/A/B". With none, the whole text
	// is returned.
	const size_t End = ObjectPath.find_first_of(".:");
	return FString(ObjectPath.substr(0, End));
}

FString FPackageName::ObjectPathToObjectName(std::string_view ObjectPath)
{
	// Cuts at the last separator, so "/Game/A/B.B:Mesh" gives "Mesh" and "/Game/A/B.B" gives "B".
	const size_t Last = ObjectPath.find_last_of(".:");
	if (Last == std::string_view::npos)
	{
		return GetShortName(ObjectPath);
	}
	return FString(ObjectPath.substr(Last + 1));
}

FString FPackageName::GetShortName(std::string_view LongName)
{
	const size_t Slash = LongName.rfind('/');
	std::string_view Short = Slash == std::string_view::npos ? LongName : LongName.substr(Slash + 1);
	const size_t Dot = Short.find_first_of(".:");
	return FString(Short.substr(0, Dot));
}

FString FPackageName::GetLongPackagePath(std::string_view LongName)
{
	const size_t Slash = LongName.rfind('/');
	// "/Game/A/B" gives "/Game/A"; "/Game", whose only slash is the first character, gives an
	// empty text.
	return Slash == std::string_view::npos || Slash == 0 ? FString() : FString(LongName.substr(0, Slash));
}
