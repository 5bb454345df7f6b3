/*
 * Keeps the list of named settings profiles that local players share, and moves one player's
 * settings and key mappings in and out of them. FNorvaSettingsProfileNames owns the list, the id
 * counter and the record of who uses which profile; it writes the list to storage after each edit.
 * FNorvaSettingsProfileStore serves one player: the player's own section is the working copy,
 * saving copies it to the active profile's section, and loading feeds a profile's section to the
 * model. Start must claim a profile before Switch or Create will act, and Stop saves and releases
 * it. List changes reach each store's listeners through OnNamesChanged.
 */
#include "Profiles/NorvaSettingsProfiles.h"

#include "Engine/LocalPlayer.h"
#include "Misc/StringUtils.h"
#include "NorvaSettingsCorePlatform.h"
#include "Model/NorvaSettingsModel.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "Storage/NorvaSettingsStorage.h"

#include "Algo/Sort.h"

namespace
{
// Sits in the same section as the profile ids; it is not a number, so it cannot clash with one.
const FName LastIdKey("LastId");
const FName PlayerProfileKey("Profile");
/** A stored profile reference longer than this is not one of ours. */
constexpr int32 MaxStoredProfileIdLength = 1024;

/** The stored key-mappings record of a profile is there ("KeysSaved" is "true"). */
bool HasStoredMappingsRecord(const TMap<FName, FString>& Section)
{
	auto* Found = Section.Find(FName("KeysSaved"));
	return Found && Found->Equals(TEXT("true"), ESearchCase::IgnoreCase);
}

/** The stored key-mappings form of a profile with nothing to store: default keys, default preset. */
void WriteEmptyMappingsRecord(TMap<FName, FString>& Section)
{
	// This flag is what HasStoredMappingsRecord looks for, so the empty values below count as a
	// record to load rather than a missing one.
	Section.Add(FName("KeysSaved"), TEXT("true"));
	Section.Add(FName("ControlPreset"), FString());
	Section.Add(FName("Keys"), FString());
	Section.Add(FName("KeySwaps"), FString());
}

/** The player's number: its local-player index plus one (0 without a game instance). */
int32 PlayerNumberOf(const ULocalPlayer* Player)
{
	return Player ? Player->GetLocalPlayerIndex() + 1 : 0;
}

/** The decimal number a key stands for, 0 when the key is not its canonical text. */
int32 CanonicalNumberOf(const FString& Text)
{
	// "7" gives 7, while "07" and "7a" give 0 because they do not print back the same. "-3" comes
	// back as -3, so callers must still test for numbers below 1.
	const int32 Number = FCString::Atoi(*Text);
	return FString::FromInt(Number) == Text ? Number : 0;
}
} // namespace

// ---------------------------------------------------------------------------
// Names

bool NorvaSettings::IsForbiddenProfileNameCharacter(char32_t Character)
{
	if (Character < 0x20 || (Character >= 0x7F && Character <= 0x9F))
	{
		return true;
	}
	switch (Character)
	{
	case U'[': case U']': case U'(': case U')': case U'{': case U'}':
	case U'<': case U'>': case U'"': case U'\'': case U'`':
		return true;
	default:
		return false;
	}
}

FString NorvaSettings::CleanProfileName(const FString& Text, int32 MaxLength)
{
	// An invalid sequence becomes U+FFFD before anything is dropped, so that
	// its bytes can never join a neighbour's into another character.
	static const FString Replacement = TEXT("\xEF\xBF\xBD");
	FString Kept;
	Kept.Reserve(Text.Len());
	for (int32 Pos = 0; Pos < Text.Len();)
	{
		size_t Length = 0;
		const char32_t Character = StringUtils::DecodeCodePointAt(Text, size_t(Pos), Length);
		// At least one unit per pass, so the loop moves on even if the decoder reports a length of
		// 0.
		const int32 Step = FMath::Max(int32(Length), 1);
		if (Character == 0xFFFD)
		{
			Kept += Replacement;
		}
		else if (!IsForbiddenProfileNameCharacter(Character))
		{
			Kept.Append(*Text + Pos, Step);
		}
		Pos += Step;
	}
	FString Clean = Kept.TrimStartAndEnd();
	// A limit of 0 or less means no limit. The cut can leave a space at the end, hence the second
	// trim: "Player One" cut to 7 is "Player ", stored as "Player".
	if (MaxLength > 0 && NorvaSettingsCore::CountCodePoints(Clean) > MaxLength)
	{
		Clean = NorvaSettingsCore::LeftCodePoints(Clean, MaxLength).TrimEnd();
	}
	return Clean;
}

// Outer white space and case do not tell names apart, so " Anna " and "anna" are the same profile
// name.
bool NorvaSettings::AreProfileNamesEqual(const FString& A, const FString& B)
{
	return StringUtils::EqualsIgnoreCase(StringUtils::TrimView(A), StringUtils::TrimView(B));
}

// ---------------------------------------------------------------------------
// The list

FNorvaSettingsProfileLimits FNorvaSettingsProfileLimits::FromProjectSettings()
{
	const UNorvaSettingsProjectSettings* Settings = UNorvaSettingsProjectSettings::Get();
	FNorvaSettingsProfileLimits Limits;
	if (Settings)
	{
		Limits.MaxProfiles = Settings->MaxProfiles;
		Limits.NameLength = Settings->ProfileNameLength;
	}
	return Limits;
}

FNorvaSettingsProfileNames::FNorvaSettingsProfileNames(UNorvaSettingsStorage* InStorage, const FNorvaSettingsProfileLimits& InLimits)
	: Storage(InStorage)
	, Limits(InLimits)
{
}

FNorvaSettingsStorageKey FNorvaSettingsProfileNames::ListKey()
{
	FNorvaSettingsStorageKey Key;
	Key.bProfileList = true;
	return Key;
}

FNorvaSettingsStorageKey FNorvaSettingsProfileNames::ProfileKey(FName Id)
{
	FNorvaSettingsStorageKey Key;
	Key.ProfileName = Id;
	return Key;
}

UNorvaSettingsStorage* FNorvaSettingsProfileNames::GetStorage() const
{
	return Storage.Get();
}

FString FNorvaSettingsProfileNames::CleanName(const FString& Name) const
{
	return NorvaSettings::CleanProfileName(Name, Limits.NameLength);
}

// Rebuilds the list from storage without writing anything back, so names changed here by cleaning
// or numbering reach storage with the next WriteList.
void FNorvaSettingsProfileNames::Load()
{
	Profiles.Empty();
	LastId = 0;
	TMap<FName, FString> Section;
	if (UNorvaSettingsStorage* Store = Storage.Get())
	{
		Store->ReadSection(ListKey(), Section);
	}
	TArray<TPair<int32, FString>> Candidates;
	for (const auto& [Key, Value] : Section)
	{
		if (Key == LastIdKey)
		{
			// The counter ends up as the highest of the stored value and the ids found, so a stale
			// or missing entry cannot cause a listed id to be issued again.
			LastId = FMath::Max(LastId, FCString::Atoi(*Value));
			continue;
		}
		const int32 Number = CanonicalNumberOf(Key.ToString());
		if (Number < 1)
		{
			continue;
		}
		// Done before the name is checked, so the number of an entry whose name cleans to nothing
		// is still not reused.
		LastId = FMath::Max(LastId, Number);
		FString Name = CleanName(Value);
		if (!Name.IsEmpty())
		{
			Candidates.Emplace(Number, MoveTemp(Name));
		}
	}
	// The section is a map without numeric order. Sorting puts 2 before 10 and lets the oldest
	// number keep its name when two names clash.
	Algo::Sort(Candidates, [](const auto& A, const auto& B) { return A.Key < B.Key; });
	for (auto& [Number, Name] : Candidates)
	{
		if (Profiles.Num() >= Limits.MaxProfiles)
		{
			break;
		}
		if (IsNameTaken(Name))
		{
			// A second "Anna" becomes "Anna 2", a third "Anna 3". Cleaned names hold no braces, so
			// the slot added here is the only one in the pattern.
			Name = MakeUniqueName(Name + " {0}", 2);
			if (Name.IsEmpty())
			{
				// Only with a name length too short to hold a number: the profile cannot be told apart.
				continue;
			}
		}
		Profiles.Add({FName(FString::FromInt(Number)), Name});
	}
}

// Stores every id with its name, plus the counter. The counter is written even when the list is
// empty, so that the numbers of deleted profiles stay spent.
void FNorvaSettingsProfileNames::WriteList()
{
	UNorvaSettingsStorage* Store = Storage.Get();
	if (!Store)
	{
		return;
	}
	TMap<FName, FString> Section;
	for (const FRecord& Record : Profiles)
	{
		Section.Add(Record.Id, Record.Name);
	}
	if (LastId > 0)
	{
		Section.Add(LastIdKey, FString::FromInt(LastId));
	}
	Store->WriteSection(ListKey(), Section);
	Store->Flush();
}

bool FNorvaSettingsProfileNames::IsNameTaken(const FString& Name, FName IgnoredId) const
{
	return Profiles.ContainsByPredicate([&](const FRecord& Record) {
		// IgnoredId lets a rename skip the profile's own record, which would otherwise block its
		// own name.
		return Record.Id != IgnoredId && NorvaSettings::AreProfileNamesEqual(Record.Name, Name);
	});
}

FString FNorvaSettingsProfileNames::MakeUniqueName(const FString& Pattern, int32 FirstNumber) const
{
	const int32 Slot = Pattern.Find(TEXT("{0}"), ESearchCase::CaseSensitive);
	// What stands before the number may be shortened; the white space right before it and what follows stay.
	const FString Before = Slot == INDEX_NONE ? Pattern : Pattern.Left(Slot);
	// Skips the three characters of "{0}". Without a slot the whole pattern is the text and no
	// number is added.
	const FString After = Slot == INDEX_NONE ? FString() : Pattern.Mid(Slot + 3);
	const FString Core = Before.TrimEnd();
	// For "Profile {0}" the core is "Profile" and the gap is one space; only the core is shortened
	// below.
	const FString Gap = Before.Mid(Core.Len());

	// Each taken name blocks at most one number unless the length leaves no
	// room for the number, so one more try than there are profiles is enough.
	const int64 First = FMath::Max(FirstNumber, 1);
	// With three profiles and a first number of 1 this tries 1 to 4. The 64-bit count keeps the
	// end of the range from overflowing when FirstNumber is close to the 32-bit maximum.
	for (int64 Number = First; Number <= First + int64(Profiles.Num()); ++Number)
	{
		const FString Digits = Slot == INDEX_NONE ? FString() : LexToString(Number);
		FString Result = Before + Digits + After;
		if (Limits.NameLength > 0 && NorvaSettingsCore::CountCodePoints(Result) > Limits.NameLength)
		{
			// With a length of 8 and number 12, "Profile 12" is too long: " 12" takes 3, which
			// leaves 5 for the core and gives "Profi 12".
			const int32 Room = Limits.NameLength - NorvaSettingsCore::CountCodePoints(Gap + Digits + After);
			Result = NorvaSettingsCore::LeftCodePoints(Core, Room).TrimEnd() + Gap + Digits + After;
		}
		// Checked in the form the list stores.
		Result = CleanName(Result);
		if (!Result.IsEmpty() && !IsNameTaken(Result))
		{
			return Result;
		}
	}
	// An empty result means no free name was found; callers have to check for it.
	return FString();
}

FNorvaSettingsProfileNames::FRecord FNorvaSettingsProfileNames::FindByName(const FString& Name) const
{
	for (const FRecord& Record : Profiles)
	{
		if (NorvaSettings::AreProfileNamesEqual(Record.Name, Name))
		{
			return Record;
		}
	}
	return FRecord();
}

// The pointer leads into the Profiles array, so do not hold it across an Add, Remove or Load,
// which may move or delete the record.
const FNorvaSettingsProfileNames::FRecord* FNorvaSettingsProfileNames::FindById(FName Id) const
{
	const int32 Index = IndexOf(Id);
	return Index == INDEX_NONE ? nullptr : &Profiles[Index];
}

int32 FNorvaSettingsProfileNames::IndexOf(FName Id) const
{
	if (Id.IsNone())
	{
		return INDEX_NONE;
	}
	return Profiles.IndexOfByPredicate([Id](const FRecord& Record) { return Record.Id == Id; });
}

// A profile that Player itself holds counts as free. When all are taken, the returned record has
// no id, and callers test for that.
FNorvaSettingsProfileNames::FRecord FNorvaSettingsProfileNames::FirstFreeProfile(const ULocalPlayer* Player) const
{
	for (const FRecord& Record : Profiles)
	{
		if (!GetOtherUser(Record.Id, Player))
		{
			return Record;
		}
	}
	return FRecord();
}

// Raises the counter past every listed id before stepping it: with LastId 4 and ids 1 and 6 the
// next number is 7. Returns 0 when no number is left.
int32 FNorvaSettingsProfileNames::IssueNumber()
{
	for (const FRecord& Record : Profiles)
	{
		LastId = FMath::Max(LastId, CanonicalNumberOf(Record.Id.ToString()));
	}
	if (LastId < MAX_int32)
	{
		return ++LastId;
	}
	// The counter is spent (a hand-edited file): take the smallest number not in use rather than wrap around.
	for (int32 Number = 1; Number < MAX_int32; ++Number)
	{
		if (IndexOf(FName(FString::FromInt(Number))) == INDEX_NONE)
		{
			return Number;
		}
	}
	return 0;
}

// Checks only that the cleaned name is not empty. Uniqueness and the profile limit are the
// caller's to test first, as Start and Create do.
FName FNorvaSettingsProfileNames::Add(const FString& Name)
{
	const FString Clean = CleanName(Name);
	if (Clean.IsEmpty())
	{
		return NAME_None;
	}
	const int32 Number = IssueNumber();
	if (Number < 1)
	{
		return NAME_None;
	}
	const FName Id(FString::FromInt(Number));
	if (UNorvaSettingsStorage* Store = Storage.Get())
	{
		// Empties both sections so that values left under the same number do not turn up in the
		// new profile.
		Store->WriteSection(ProfileKey(Id), {});
		Store->WriteSection(ProfileKey(Id).ToMeta(), {});
	}
	Profiles.Add({Id, Clean});
	WriteList();
	OnNamesChanged.Broadcast();
	return Id;
}

// Does not ask whether a player is using the profile; the store's CanDelete does that before
// calling.
bool FNorvaSettingsProfileNames::Remove(FName Id)
{
	const int32 Index = IndexOf(Id);
	if (Index == INDEX_NONE)
	{
		return false;
	}
	Profiles.RemoveAt(Index);
	Users.Remove(Id);
	if (UNorvaSettingsStorage* Store = Storage.Get())
	{
		Store->WriteSection(ProfileKey(Id), {});
		Store->WriteSection(ProfileKey(Id).ToMeta(), {});
	}
	WriteList();
	OnNamesChanged.Broadcast();
	return true;
}

// Null means the profile is open to Player: nobody claimed it, Player holds it, or its entry no
// longer resolves to a player.
ULocalPlayer* FNorvaSettingsProfileNames::GetOtherUser(FName Id, const ULocalPlayer* Player) const
{
	auto* Found = Users.Find(Id);
	if (!Found)
	{
		return nullptr;
	}
	ULocalPlayer* User = (*Found).Get();
	return User != Player ? User : nullptr;
}

// Claims the profile for one player and fails only if another holds it. A repeated claim succeeds
// without a broadcast. The player's previous claim is not dropped here, so Switch releases it
// first.
bool FNorvaSettingsProfileNames::SetUser(FName Id, ULocalPlayer* Player)
{
	if (GetOtherUser(Id, Player))
	{
		return false;
	}
	auto* Found = Users.Find(Id);
	if (Found && (*Found).Get() == Player)
	{
		return true;
	}
	Users.Add(Id, Player);
	OnNamesChanged.Broadcast();
	return true;
}

void FNorvaSettingsProfileNames::ReleaseUser(FName Id, const ULocalPlayer* Player)
{
	auto* Found = Users.Find(Id);
	// Only the holder's own claim is removed, so a release cannot take the profile from another
	// player.
	if (Found && (*Found).Get() == Player)
	{
		Users.Remove(Id);
		OnNamesChanged.Broadcast();
	}
}

bool FNorvaSettingsProfileNames::Rename(FName Id, const FString& Name, const ULocalPlayer* Player)
{
	const int32 Index = IndexOf(Id);
	const FString Clean = CleanName(Name);
	if (Index == INDEX_NONE || GetOtherUser(Id, Player) || Clean.IsEmpty() || IsNameTaken(Clean, Id))
	{
		return false;
	}
	// An unchanged name counts as success but causes no write and no broadcast.
	if (Profiles[Index].Name != Clean)
	{
		Profiles[Index].Name = Clean;
		WriteList();
		OnNamesChanged.Broadcast();
	}
	return true;
}

// ---------------------------------------------------------------------------
// One player's store

FNorvaSettingsProfileStore::FNorvaSettingsProfileStore(ULocalPlayer* InOwner, const TSharedPtr<FNorvaSettingsProfileNames>& InNames,
	const TSharedPtr<FNorvaSettingsModel>& InPlayerModel, INorvaSettingsProfileKeyMappings* InControls, UNorvaSettingsStorage* InStorage)
	: Owner(InOwner)
	, Names(InNames)
	, PlayerModel(InPlayerModel)
	, Controls(InControls)
	, Storage(InStorage)
{
	if (InPlayerModel)
	{
		// Copied so that the player's section can still be read and written after the model is
		// gone, for instance in Stop.
		PlayerKey = InPlayerModel->GetConfig().StorageKey;
	}
	if (InNames)
	{
		NamesChangedHandle = InNames->OnNamesChanged.AddLambda([this] { OnProfilesChanged.Broadcast(); });
	}
}

FNorvaSettingsProfileStore::~FNorvaSettingsProfileStore()
{
	// The handler captures this store, so it has to be removed before the store goes away; the
	// list is shared and may outlive it.
	if (TSharedPtr<FNorvaSettingsProfileNames> List = Names.Pin())
	{
		List->OnNamesChanged.Remove(NamesChangedHandle);
	}
}

bool FNorvaSettingsProfileStore::IsModelBusy() const
{
	const TSharedPtr<FNorvaSettingsModel> Model = PlayerModel.Pin();
	// A missing model counts as busy, which makes Create and deleting the active profile refuse.
	return !Model || Model->IsConfirmationPending();
}

bool FNorvaSettingsProfileStore::ReadSection(const FNorvaSettingsStorageKey& Key, TMap<FName, FString>& OutValues) const
{
	OutValues.Empty();
	UNorvaSettingsStorage* Store = Storage.Get();
	return Store && Store->ReadSection(Key, OutValues);
}

void FNorvaSettingsProfileStore::FlushStorage()
{
	if (UNorvaSettingsStorage* Store = Storage.Get())
	{
		Store->Flush();
	}
}

void FNorvaSettingsProfileStore::WritePlayerProfileKey()
{
	UNorvaSettingsStorage* Store = Storage.Get();
	if (!Store)
	{
		return;
	}
	// Reads the section first so its other entries are written back with the changed one. Nothing
	// is flushed here; Start and Switch flush once at the end.
	TMap<FName, FString> Meta;
	ReadSection(PlayerKey.ToMeta(), Meta);
	Meta.Add(PlayerProfileKey, ActiveProfileId.ToString());
	Store->WriteSection(PlayerKey.ToMeta(), Meta);
}

// Picks the player's profile in a fixed order: the one stored last time, the one with the player's
// default name, a new one if the limit allows, else the first one free. If none can be claimed,
// the store stays inactive. A call while a profile is active does nothing.
void FNorvaSettingsProfileStore::Start()
{
	const TSharedPtr<FNorvaSettingsProfileNames> List = Names.Pin();
	ULocalPlayer* Player = Owner.Get();
	if (!List || !Player || !Storage.Get() || !ActiveProfileId.IsNone())
	{
		return;
	}

	FName Chosen;
	bool bCreated = false;
	TMap<FName, FString> Meta;
	ReadSection(PlayerKey.ToMeta(), Meta);
	auto* Stored = Meta.Find(PlayerProfileKey);
	// The length is tested before the text becomes an FName, which has a length limit. A profile
	// deleted or taken by another player falls through to the search below.
	if (Stored && Stored->Len() < MaxStoredProfileIdLength && List->FindById(FName(*Stored)) &&
		!List->GetOtherUser(FName(*Stored), Player))
	{
		// The player's section already holds this profile's values.
		Chosen = FName(*Stored);
	}
	else
	{
		// Looked for and checked as the list would store it (cleaned and shortened).
		const FString DefaultName =
			List->CleanName(FText::Format(NSLOCTEXT("NorvaSettingsPlayerProfiles", "PlayerProfileName", "Player {0}"), PlayerNumberOf(Player)).ToString());
		const FNorvaSettingsProfileNames::FRecord Named = List->FindByName(DefaultName);
		if (!Named.Id.IsNone() && !List->GetOtherUser(Named.Id, Player))
		{
			Chosen = Named.Id;
			// Unlike the stored case, the player's section may hold other values, so this
			// profile's own are loaded.
			LoadProfile(Chosen);
		}
		else if (List->GetProfiles().Num() < List->GetLimits().MaxProfiles)
		{
			// The default name can be taken here when another player holds that profile; the new
			// one is then called "Profile 1" or the next free number.
			const FString Name = List->IsNameTaken(DefaultName)
				? List->MakeUniqueName(NSLOCTEXT("NorvaSettingsPlayerProfiles", "NewProfileName", "Profile {0}").ToString(), 1)
				: DefaultName;
			Chosen = List->Add(Name);
			bCreated = !Chosen.IsNone();
		}
		else
		{
			Chosen = List->FirstFreeProfile(Player).Id;
			if (!Chosen.IsNone())
			{
				LoadProfile(Chosen);
			}
		}
	}

	if (Chosen.IsNone() || !List->SetUser(Chosen, Player))
	{
		return;
	}
	ActiveProfileId = Chosen;
	WritePlayerProfileKey();
	// A new profile starts with the player's current values. This must follow the assignment of
	// ActiveProfileId, which decides where the save goes.
	if (bCreated)
	{
		SaveCurrentProfile();
	}
	FlushStorage();
	OnProfilesChanged.Broadcast();
}

void FNorvaSettingsProfileStore::Stop()
{
	if (ActiveProfileId.IsNone())
	{
		return;
	}
	// Saving comes first: it needs ActiveProfileId, and once released the profile can be claimed
	// by another player.
	SaveCurrentProfile();
	FlushStorage();
	if (TSharedPtr<FNorvaSettingsProfileNames> List = Names.Pin())
	{
		List->ReleaseUser(ActiveProfileId, Owner.Get());
	}
	ActiveProfileId = NAME_None;
}

// Takes the id as a parameter because Start calls it before ActiveProfileId is set. Key mappings
// come after the values, since applying them ends with a refresh of the model.
void FNorvaSettingsProfileStore::LoadProfile(FName Id)
{
	TMap<FName, FString> Values;
	ReadSection(FNorvaSettingsProfileNames::ProfileKey(Id), Values);
	if (TSharedPtr<FNorvaSettingsModel> Model = PlayerModel.Pin())
	{
		Model->LoadValuesFromSection(Values);
	}
	LoadStoredMappings(Id);
}

bool FNorvaSettingsProfileStore::Switch(FName Id, ENorvaSettingsProfileWaiting Waiting)
{
	const TSharedPtr<FNorvaSettingsProfileNames> List = Names.Pin();
	const TSharedPtr<FNorvaSettingsModel> Model = PlayerModel.Pin();
	ULocalPlayer* Player = Owner.Get();
	// Every reason to refuse is tested before anything changes, so a false result leaves the
	// player, the list and storage as they were.
	if (!List || !Model || !Player || !Storage.Get() || ActiveProfileId.IsNone() || Model->IsConfirmationPending() ||
		Id == ActiveProfileId || !List->FindById(Id) || List->GetOtherUser(Id, Player))
	{
		return false;
	}
	if (Waiting == ENorvaSettingsProfileWaiting::Discard)
	{
		Model->DiscardPendingChanges();
	}
	else
	{
		Model->Apply(FNorvaSettingsModel::FSettingFilter(), nullptr, false);
	}
	// Must run while ActiveProfileId still names the old profile, and after the waiting changes
	// are applied or discarded; otherwise the old values would land in the new profile.
	SaveCurrentProfile();

	// Releasing and claiming both broadcast while ActiveProfileId still holds the old id. The
	// broadcast at the end of this method is the one that sees the finished switch.
	List->ReleaseUser(ActiveProfileId, Player);
	List->SetUser(Id, Player);
	ActiveProfileId = Id;
	WritePlayerProfileKey();

	LoadProfile(Id);
	FlushStorage();
	OnProfilesChanged.Broadcast();
	return true;
}

FName FNorvaSettingsProfileStore::Create(const FString& Name, ENorvaSettingsProfileWaiting Waiting)
{
	const TSharedPtr<FNorvaSettingsProfileNames> List = Names.Pin();
	UNorvaSettingsStorage* Store = Storage.Get();
	if (!List || !Store || ActiveProfileId.IsNone() || IsModelBusy())
	{
		return NAME_None;
	}
	const FString Clean = List->CleanName(Name);
	if (Clean.IsEmpty() || List->IsNameTaken(Clean) || List->GetProfiles().Num() >= List->GetLimits().MaxProfiles)
	{
		return NAME_None;
	}
	const FName Id = List->Add(Clean);
	if (Id.IsNone())
	{
		return NAME_None;
	}
	TMap<FName, FString> Meta;
	// Gives the new profile an explicit empty record. Without it LoadStoredMappings would find
	// nothing to apply and the previous profile's keys would stay in force.
	WriteEmptyMappingsRecord(Meta);
	Store->WriteSection(FNorvaSettingsProfileNames::ProfileKey(Id).ToMeta(), Meta);
	if (!Switch(Id, Waiting))
	{
		// Undoes the Add so a refused switch leaves no unused profile. Its number stays spent in
		// the counter.
		List->Remove(Id);
		return NAME_None;
	}
	return Id;
}

bool FNorvaSettingsProfileStore::Rename(FName Id, const FString& Name)
{
	const TSharedPtr<FNorvaSettingsProfileNames> List = Names.Pin();
	return List && List->Rename(Id, Name, Owner.Get());
}

FName FNorvaSettingsProfileStore::PickOtherProfile(FName Id) const
{
	const TSharedPtr<FNorvaSettingsProfileNames> List = Names.Pin();
	if (!List)
	{
		return NAME_None;
	}
	for (const FNorvaSettingsProfileNames::FRecord& Record : List->GetProfiles())
	{
		if (Record.Id != Id && Record.Id != ActiveProfileId && !List->GetOtherUser(Record.Id, Owner.Get()))
		{
			return Record.Id;
		}
	}
	return NAME_None;
}

// The last profile and one held by another player cannot be deleted. The active one also needs an
// idle model and another free profile to move to.
bool FNorvaSettingsProfileStore::CanDelete(FName Id) const
{
	const TSharedPtr<FNorvaSettingsProfileNames> List = Names.Pin();
	if (!List || !List->FindById(Id) || List->GetProfiles().Num() < 2 || List->GetOtherUser(Id, Owner.Get()))
	{
		return false;
	}
	return Id != ActiveProfileId || (!IsModelBusy() && !PickOtherProfile(Id).IsNone());
}

bool FNorvaSettingsProfileStore::Delete(FName Id)
{
	if (!CanDelete(Id))
	{
		return false;
	}
	// The player is moved off the profile first. Waiting changes are discarded because they belong
	// to the profile about to go, and Remove then clears what the switch saved into it.
	if (Id == ActiveProfileId && !Switch(PickOtherProfile(Id), ENorvaSettingsProfileWaiting::Discard))
	{
		return false;
	}
	const TSharedPtr<FNorvaSettingsProfileNames> List = Names.Pin();
	return List && List->Remove(Id);
}

// Copies the player's section as it stands in storage, not the model's waiting values. Callers
// flush afterwards.
void FNorvaSettingsProfileStore::SaveCurrentProfile()
{
	UNorvaSettingsStorage* Store = Storage.Get();
	if (!Store || ActiveProfileId.IsNone())
	{
		return;
	}
	TMap<FName, FString> Values;
	ReadSection(PlayerKey, Values);
	Store->WriteSection(FNorvaSettingsProfileNames::ProfileKey(ActiveProfileId), Values);
	SaveStoredMappings();
}

void FNorvaSettingsProfileStore::GetProfiles(TArray<FNorvaSettingsProfileInfo>& OutProfiles) const
{
	OutProfiles.Empty();
	const TSharedPtr<FNorvaSettingsProfileNames> List = Names.Pin();
	if (!List)
	{
		return;
	}
	for (const FNorvaSettingsProfileNames::FRecord& Record : List->GetProfiles())
	{
		FNorvaSettingsProfileInfo& Row = OutProfiles.AddDefaulted_GetRef();
		Row.Id = Record.Id;
		Row.Name = FText::FromString(Record.Name);
		Row.bActive = Record.Id == ActiveProfileId;
		// 0 means no other player uses the profile; local-player index 1 shows as 2.
		Row.InUseByPlayer = PlayerNumberOf(List->GetOtherUser(Record.Id, Owner.Get()));
	}
}

FNorvaSettingsProfileInfo FNorvaSettingsProfileStore::GetActiveProfile() const
{
	TArray<FNorvaSettingsProfileInfo> Rows;
	GetProfiles(Rows);
	const FNorvaSettingsProfileInfo* Active = Rows.FindByPredicate([](const FNorvaSettingsProfileInfo& Row) { return Row.bActive; });
	return Active ? *Active : FNorvaSettingsProfileInfo();
}

int32 FNorvaSettingsProfileStore::CountWaitingChanges() const
{
	const TSharedPtr<FNorvaSettingsModel> Model = PlayerModel.Pin();
	if (!Model)
	{
		return 0;
	}
	int32 Count = 0;
	for (const UNorvaSetting* Setting : Model->GetSettings())
	{
		Count += Setting && Model->HasPendingChange(Setting) ? 1 : 0;
	}
	return Count;
}

// ---------------------------------------------------------------------------
// Key mappings of a profile

void FNorvaSettingsProfileStore::SaveStoredMappings()
{
	UNorvaSettingsStorage* Store = Storage.Get();
	// While mappings are pending, the live keys are not yet this profile's, so saving them would
	// overwrite its stored ones.
	if (!Store || ActiveProfileId.IsNone() || bMappingsPending || !Controls || !Controls->AreControlsReady())
	{
		return;
	}
	const FNorvaSettingsStorageKey MetaKey = FNorvaSettingsProfileNames::ProfileKey(ActiveProfileId).ToMeta();
	TMap<FName, FString> Meta;
	ReadSection(MetaKey, Meta);
	if (Controls->WriteMappingsToSection(Meta))
	{
		Store->WriteSection(MetaKey, Meta);
	}
}

void FNorvaSettingsProfileStore::LoadStoredMappings(FName Id)
{
	TMap<FName, FString> Meta;
	ReadSection(FNorvaSettingsProfileNames::ProfileKey(Id).ToMeta(), Meta);
	if (!HasStoredMappingsRecord(Meta))
	{
		// With no record the live keys stay as they are, and SyncStoredMappings later stores them
		// as this profile's.
		bMappingsPending = false;
		return;
	}
	if (!Controls || !Controls->AreControlsReady())
	{
		// Remembers that the stored keys still wait to be applied; SyncStoredMappings tries again.
		bMappingsPending = true;
		return;
	}
	bMappingsPending = false;
	Controls->ApplyMappingsFromSection(Meta);
	if (TSharedPtr<FNorvaSettingsModel> Model = PlayerModel.Pin())
	{
		// The keys changed outside the model, so it has to read them again.
		Model->RefreshFromEngine();
	}
}

// Meant for when the controls may have become ready: it applies keys that are still pending, or
// stores the live keys for a profile without a record. If the controls are still not ready,
// pending keys stay pending.
void FNorvaSettingsProfileStore::SyncStoredMappings()
{
	if (ActiveProfileId.IsNone())
	{
		return;
	}
	if (bMappingsPending)
	{
		LoadStoredMappings(ActiveProfileId);
		return;
	}
	TMap<FName, FString> Meta;
	ReadSection(FNorvaSettingsProfileNames::ProfileKey(ActiveProfileId).ToMeta(), Meta);
	if (!HasStoredMappingsRecord(Meta))
	{
		SaveStoredMappings();
		FlushStorage();
	}
}

// ---------------------------------------------------------------------------
// The per-player subsystem's entry points

namespace
{
bool IsViewBusy(const FNorvaSettingsPlayerView* View)
{
	// A null view does not block the call; Create, Switch and Delete still make their own checks
	// on the model.
	return View && View->IsConfirmationPending();
}
} // namespace

FName FNorvaSettingsProfileStore::CreateProfile(const FNorvaSettingsPlayerView* View, const FString& Name, ENorvaSettingsProfileWaiting Waiting)
{
	return IsViewBusy(View) ? NAME_None : Create(Name, Waiting);
}

bool FNorvaSettingsProfileStore::SwitchProfile(const FNorvaSettingsPlayerView* View, FName Id, ENorvaSettingsProfileWaiting Waiting)
{
	return !IsViewBusy(View) && Switch(Id, Waiting);
}

bool FNorvaSettingsProfileStore::DeleteProfile(const FNorvaSettingsPlayerView* View, FName Id)
{
	// A confirmation pending in the view blocks deleting any profile, while CanDelete looks at the
	// model only for the active one.
	return !IsViewBusy(View) && Delete(Id);
}
