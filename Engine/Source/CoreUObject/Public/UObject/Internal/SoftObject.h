#pragma once
// Soft references (paths resolved on demand), the asset store that stands
// in for content on disk, and package-name helpers. Included through
// "UObject/Object.h" only.

#include "UObject/Internal/Globals.h"

/**
 * The path of an object that may not be loaded: "/Game/Path/Asset.Asset",
 * "/Script/Module.Class", optionally ":Sub.Object". Empty is null.
 */
struct FSoftObjectPath
{
	FSoftObjectPath() = default;
	FSoftObjectPath(const FString& Path) { SetPath(Path); }
	FSoftObjectPath(const char* Path) { SetPath(Path ? std::string_view(Path) : std::string_view()); }
	FSoftObjectPath(std::string_view Path) { SetPath(Path); }
	FSoftObjectPath(const UObject* Object);
	FSoftObjectPath(std::nullptr_t) {}

	/**
	 * Accepts "Path", "\"Path\"" and "Class'Path'"; "None" is null. A package
	 * path without an object ("/Game/Foo") names its asset "/Game/Foo.Foo".
	 */
	void SetPath(std::string_view Path);
	void Reset() { AssetPath.clear(); SubPath.clear(); }
	FString ToString() const { return SubPath.empty() ? AssetPath : AssetPath + ":" + SubPath; }
	/** "/Game/Path/Asset.Asset" without the sub path. */
	const FString& GetAssetPathString() const { return AssetPath; }
	FName GetAssetPathName() const { return FName(AssetPath); }
	const FString& GetSubPathString() const { return SubPath; }
	/** "/Game/Path/Asset". */
	FString GetLongPackageName() const;
	FName GetLongPackageFName() const { return FName(GetLongPackageName()); }
	/** "Asset". */
	FString GetAssetName() const;
	bool IsNull() const { return AssetPath.empty(); }
	bool IsValid() const { return !AssetPath.empty(); }
	bool IsAsset() const { return !AssetPath.empty() && SubPath.empty(); }
	bool IsSubobject() const { return !SubPath.empty(); }
	/** The object when it is loaded; never loads. */
	UObject* ResolveObject() const;
	/** The loaded object, else loads it (asset store); null when there is none. */
	UObject* TryLoad() const;

	bool operator==(const FSoftObjectPath& Other) const;
	bool operator!=(const FSoftObjectPath& Other) const { return !(*this == Other); }
	bool operator<(const FSoftObjectPath& Other) const { return ToString() < Other.ToString(); }
	friend uint32 GetTypeHash(const FSoftObjectPath& Path);

	/** Text form: the path (quoted inside structures), "None" for null. */
	bool ExportTextItem(FString& ValueStr, const FSoftObjectPath& DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const;
	bool ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText);

private:
	FString AssetPath;
	FString SubPath;
};

template <>
struct std::hash<FSoftObjectPath>
{
	size_t operator()(const FSoftObjectPath& P) const noexcept { return GetTypeHash(P); }
};

/** The path of an object directly inside a package: "/Script/Module.Class", "/Game/Path/Asset.Asset". */
struct FTopLevelAssetPath
{
	FTopLevelAssetPath() = default;
	/** "/Package/Path.Name" (quotes and Class'...' are accepted); anything else is null. */
	explicit FTopLevelAssetPath(std::string_view Path);
	FTopLevelAssetPath(FName InPackageName, FName InAssetName);

	FName GetPackageName() const { return PackageName; }
	FName GetAssetName() const { return AssetName; }
	bool IsNull() const { return PackageName.IsNone(); }
	bool IsValid() const { return !PackageName.IsNone() && !AssetName.IsNone(); }
	/** "/Package/Path.Name"; empty when null. */
	FString ToString() const;
	bool operator==(const FTopLevelAssetPath& Other) const { return PackageName == Other.PackageName && AssetName == Other.AssetName; }
	bool operator!=(const FTopLevelAssetPath& Other) const { return !(*this == Other); }

private:
	FName PackageName;
	FName AssetName;
};

/** A soft path to a class. */
struct FSoftClassPath : public FSoftObjectPath
{
	using FSoftObjectPath::FSoftObjectPath;
	FSoftClassPath() = default;
	FSoftClassPath(const UClass* Class);
	UClass* ResolveClass() const;
	template <class T = UObject>
	UClass* TryLoadClass() const
	{
		UClass* Class = Cast<UClass>(TryLoad());
		return Class && Class->IsChildOf(T::StaticClass()) ? Class : nullptr;
	}
};

/** A soft reference to an object of type T. */
template <class T>
class TSoftObjectPtr
{
public:
	using ElementType = T;
	TSoftObjectPtr() = default;
	TSoftObjectPtr(std::nullptr_t) {}
	TSoftObjectPtr(const T* Object) : Path(static_cast<const UObject*>(Object)), Cached(const_cast<T*>(Object)) {}
	explicit TSoftObjectPtr(const FSoftObjectPath& InPath) : Path(InPath) {}
	template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
	TSoftObjectPtr(const TSoftObjectPtr<U>& Other) : Path(Other.ToSoftObjectPath()) {}
	template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
	TSoftObjectPtr(const TObjectPtr<U>& Object) : TSoftObjectPtr(Object.Get()) {}

	TSoftObjectPtr& operator=(const T* Object)
	{
		*this = TSoftObjectPtr(Object);
		return *this;
	}
	TSoftObjectPtr& operator=(const FSoftObjectPath& InPath)
	{
		Path = InPath;
		Cached.Reset();
		return *this;
	}
	TSoftObjectPtr& operator=(std::nullptr_t)
	{
		Reset();
		return *this;
	}

	/** The object when it is loaded (and a T); never loads. */
	T* Get() const
	{
		if (UObject* C = Cached.Get())
		{
			return Cast<T>(C);
		}
		UObject* Found = Path.ResolveObject();
		Cached = Found;
		return Cast<T>(Found);
	}
	T* operator->() const { return Get(); }
	T& operator*() const { return *Get(); }
	/** Loads it through the asset store when it is not loaded; null when there is none. */
	T* LoadSynchronous() const
	{
		if (T* Loaded = Get())
		{
			return Loaded;
		}
		if (Path.IsNull())
		{
			return nullptr;
		}
		UObject* Loaded = Path.TryLoad();
		Cached = Loaded;
		return Cast<T>(Loaded);
	}
	bool IsNull() const { return Path.IsNull(); }
	/** Has a path whose object is not loaded. */
	bool IsPending() const { return !IsNull() && !Get(); }
	bool IsValid() const { return Get() != nullptr; }
	explicit operator bool() const { return IsValid(); }
	void Reset()
	{
		Path.Reset();
		Cached.Reset();
	}
	const FSoftObjectPath& ToSoftObjectPath() const { return Path; }
	FString ToString() const { return Path.ToString(); }
	FString GetAssetName() const { return Path.GetAssetName(); }
	FString GetLongPackageName() const { return Path.GetLongPackageName(); }
	FName GetLongPackageFName() const { return Path.GetLongPackageFName(); }
	FString GetUniqueID() const { return Path.ToString(); }

	template <class U>
	bool operator==(const TSoftObjectPtr<U>& Other) const { return Path == Other.ToSoftObjectPath(); }
	template <class U>
	bool operator!=(const TSoftObjectPtr<U>& Other) const { return !(Path == Other.ToSoftObjectPath()); }
	bool operator==(const T* Object) const { return Path == FSoftObjectPath(static_cast<const UObject*>(Object)); }
	bool operator==(std::nullptr_t) const { return IsNull(); }
	bool operator!=(std::nullptr_t) const { return !IsNull(); }
	friend uint32 GetTypeHash(const TSoftObjectPtr& P) { return GetTypeHash(P.Path); }

private:
	FSoftObjectPath Path;
	mutable FWeakObjectPtr Cached;
};

/** A soft reference to a class that is T or derives from it. */
template <class T>
class TSoftClassPtr
{
public:
	using ElementType = T;
	TSoftClassPtr() = default;
	TSoftClassPtr(std::nullptr_t) {}
	TSoftClassPtr(const UClass* Class) : Path(static_cast<const UObject*>(Class)) {}
	explicit TSoftClassPtr(const FSoftObjectPath& InPath) : Path(InPath) {}
	template <class U, std::enable_if_t<std::is_base_of_v<T, U>, int> = 0>
	TSoftClassPtr(const TSoftClassPtr<U>& Other) : Path(Other.ToSoftObjectPath()) {}
	TSoftClassPtr& operator=(const UClass* Class)
	{
		Path = FSoftObjectPath(static_cast<const UObject*>(Class));
		return *this;
	}
	TSoftClassPtr& operator=(const FSoftObjectPath& InPath)
	{
		Path = InPath;
		return *this;
	}

	UClass* Get() const { return Check(Cast<UClass>(Path.ResolveObject())); }
	UClass* operator->() const { return Get(); }
	UClass* operator*() const { return Get(); }
	UClass* LoadSynchronous() const
	{
		if (UClass* Loaded = Get())
		{
			return Loaded;
		}
		return Path.IsNull() ? nullptr : Check(Cast<UClass>(Path.TryLoad()));
	}
	bool IsNull() const { return Path.IsNull(); }
	bool IsPending() const { return !IsNull() && !Get(); }
	bool IsValid() const { return Get() != nullptr; }
	explicit operator bool() const { return IsValid(); }
	void Reset() { Path.Reset(); }
	const FSoftObjectPath& ToSoftObjectPath() const { return Path; }
	FString ToString() const { return Path.ToString(); }
	FString GetAssetName() const { return Path.GetAssetName(); }
	FString GetLongPackageName() const { return Path.GetLongPackageName(); }
	template <class U>
	bool operator==(const TSoftClassPtr<U>& Other) const { return Path == Other.ToSoftObjectPath(); }
	template <class U>
	bool operator!=(const TSoftClassPtr<U>& Other) const { return !(Path == Other.ToSoftObjectPath()); }
	friend uint32 GetTypeHash(const TSoftClassPtr& P) { return GetTypeHash(P.Path); }

private:
	static UClass* Check(UClass* Class) { return Class && Class->IsChildOf(T::StaticClass()) ? Class : nullptr; }
	FSoftObjectPath Path;
};

template <class T>
struct std::hash<TSoftObjectPtr<T>>
{
	size_t operator()(const TSoftObjectPtr<T>& P) const noexcept { return GetTypeHash(P); }
};
template <class T>
struct std::hash<TSoftClassPtr<T>>
{
	size_t operator()(const TSoftClassPtr<T>& P) const noexcept { return GetTypeHash(P); }
};

/**
 * Content without a disk: modules register objects (or factories that make
 * them) under package paths; loads and "does the package exist" ask here.
 */
class FAssetStore
{
public:
	/** Makes the asset: an object named AssetName inside Package (it is moved there if not). */
	using FFactory = std::function<UObject*(UPackage* Package, FName AssetName)>;

	static FAssetStore& Get();

	/**
	 * Registers a factory for "/Root/Path/Name" (an object path "/Root/Path/Name.Name" is accepted too).
	 * AssetClassPath is the class the asset registry reports for it before it is made ("/Script/Module.Class";
	 * empty: unknown), as a package on disk tells its class without loading.
	 */
	bool Register(std::string_view PackagePath, FFactory Factory, std::string_view AssetClassPath = {});
	/** Registers a made object: it moves into the package and the store keeps it alive. */
	bool Register(std::string_view PackagePath, UObject* Object);
	bool Unregister(std::string_view PackagePath);
	bool Contains(std::string_view PackagePath) const;
	/** The class path registered for the package ("/Script/Module.Class"); empty when unknown or not registered. */
	FString GetAssetClassPath(std::string_view PackagePath) const;
	/** Registered package paths under a root ("/NorvaLabSettings/Collections"), sorted. */
	TArray<FString> GetPackagePaths(std::string_view Prefix = {}) const;

	/** The asset at ObjectPath: already loaded, else made by its package's factory; null otherwise. */
	UObject* LoadAsset(std::string_view ObjectPath);

private:
	FAssetStore() = default;
	struct FImpl;
	FImpl& Impl() const;
};

/** Package-name helpers over the asset store. */
class FPackageName
{
public:
	/** Registered in the asset store, or a native script package that is loaded. */
	static bool DoesPackageExist(std::string_view LongPackageName, FString* OutFilename = nullptr, bool bMatchCaseOnDisk = false);
	/** "/Root/Path": starts with '/', has a root and no '.', ':' or blanks around parts. */
	static bool IsValidLongPackageName(std::string_view LongPackageName, bool bIncludeReadOnlyRoots = false, FString* OutReason = nullptr);
	static bool IsValidObjectPath(std::string_view Path, FString* OutReason = nullptr);
	/** "/Game/A/B.B:Sub" -> "/Game/A/B". */
	static FString ObjectPathToPackageName(std::string_view ObjectPath);
	/** "/Game/A/B.C" -> "C"; "/Game/A/B" -> "B". */
	static FString ObjectPathToObjectName(std::string_view ObjectPath);
	/** "/Game/A/B" -> "B". */
	static FString GetShortName(std::string_view LongName);
	static FName GetShortFName(std::string_view LongName) { return FName(GetShortName(LongName)); }
	/** "/Game/A/B" -> "/Game/A". */
	static FString GetLongPackagePath(std::string_view LongName);
};
