#pragma once
// Which live objects use which settings: a subtitle display, a game's own
// system. A binding whose setting nothing uses can hide itself. The shared
// settings subsystem owns one registry and puts it into the call contexts it
// fills. Entries are weak: a user that is destroyed stops counting without
// unregistering. Game thread only.

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "GameplayTagContainer.h"
#include "UObject/WeakObjectPtr.h"

class FNorvaSettingsSettingUsers
{
public:
	DECLARE_MULTICAST_DELEGATE(FOnUsersChanged);

	/** Registers the user (once); nothing for an empty tag or a null user. */
	void Add(const FGameplayTag& SettingTag, const UObject* User);
	/** Drops the user and any entries whose objects are gone. */
	void Remove(const FGameplayTag& SettingTag, const UObject* User);
	/** At least one registered user of the tag is alive. */
	bool IsInUse(const FGameplayTag& SettingTag) const;

	/** A tag gained its first live user or lost its last one. */
	FOnUsersChanged OnUsersChanged;

private:
	TMap<FName, TArray<TWeakObjectPtr<const UObject>>> Users;
};
