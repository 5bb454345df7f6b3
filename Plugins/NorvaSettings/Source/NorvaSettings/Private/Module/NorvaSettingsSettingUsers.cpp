#include "Module/NorvaSettingsSettingUsers.h"

#include <algorithm>

namespace
{
using FUserList = TArray<TWeakObjectPtr<const UObject>>;

bool HasLiveUser(const FUserList& List)
{
	return std::any_of(List.begin(), List.end(), [](const TWeakObjectPtr<const UObject>& Entry) { return Entry.IsValid(); });
}

void DropGone(FUserList& List)
{
	List.erase(std::remove_if(List.begin(), List.end(), [](const TWeakObjectPtr<const UObject>& Entry) { return !Entry.IsValid(); }),
		List.end());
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
	const bool bHadUser = !List.empty();
	if (std::none_of(List.begin(), List.end(), [User](const TWeakObjectPtr<const UObject>& Entry) { return Entry.Get() == User; }))
	{
		List.push_back(User);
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
	const bool bHadUser = HasLiveUser(List);
	List.erase(std::remove_if(List.begin(), List.end(),
				   [User](const TWeakObjectPtr<const UObject>& Entry) { return !Entry.IsValid() || Entry.Get() == User; }),
		List.end());
	const bool bHasUser = !List.empty();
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
