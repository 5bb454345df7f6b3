/*
 * Tracks which objects currently use a setting, by tag name, and broadcasts when a setting gains
 * its first user or loses its last. Users are held weakly, so an object that dies without calling
 * Remove simply stops counting.
 */
#include "Module/NorvaSettingsSettingUsers.h"

namespace
{
using FUserList = TArray<TWeakObjectPtr<const UObject>>;

bool HasLiveUser(const FUserList& List)
{
	return List.ContainsByPredicate([](const TWeakObjectPtr<const UObject>& Entry) { return Entry.IsValid(); });
}

void DropGone(FUserList& List)
{
	List.RemoveAll([](const TWeakObjectPtr<const UObject>& Entry) { return !Entry.IsValid(); });
}
} // namespace

void FNorvaSettingsSettingUsers::Add(const FGameplayTag& SettingTag, const UObject* User)
{
	if (!SettingTag.IsValid() || User == nullptr)
	{
		return;
	}
	FUserList& List = Users.FindOrAdd(SettingTag.GetTagName());
	DropGone(List);
	// Read after the purge, so a list of only dead entries counts as unused and the new user
	// triggers the broadcast.
	const bool bHadUser = !List.IsEmpty();
	if (!List.ContainsByPredicate([User](const TWeakObjectPtr<const UObject>& Entry) { return Entry.Get() == User; }))
	{
		List.Emplace(User);
	}
	if (!bHadUser)
	{
		OnUsersChanged.Broadcast();
	}
}

void FNorvaSettingsSettingUsers::Remove(const FGameplayTag& SettingTag, const UObject* User)
{
	auto* Found = Users.Find(SettingTag.GetTagName());
	if (!Found)
	{
		return;
	}
	FUserList& List = *Found;
	// Checks for live users, because removing leftovers of dead ones is no change worth
	// announcing.
	const bool bHadUser = HasLiveUser(List);
	List.RemoveAll([User](const TWeakObjectPtr<const UObject>& Entry) { return !Entry.IsValid() || Entry.Get() == User; });
	// List points into the map, so it must be read before the key is removed.
	const bool bHasUser = !List.IsEmpty();
	if (!bHasUser)
	{
		Users.Remove(SettingTag.GetTagName());
	}
	if (bHadUser && !bHasUser)
	{
		OnUsersChanged.Broadcast();
	}
}

bool FNorvaSettingsSettingUsers::IsInUse(const FGameplayTag& SettingTag) const
{
	auto* Found = Users.Find(SettingTag.GetTagName());
	return Found && HasLiveUser(*Found);
}
