#include "Input/NorvaSettingsPlayerSettingsSource.h"

#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"

namespace
{
struct FRegisteredSource
{
	TWeakObjectPtr<ULocalPlayer> LocalPlayer;
	TWeakPtr<INorvaSettingsPlayerSettingsSource> Source;
};

TArray<FRegisteredSource>& Registry()
{
	// Never destroyed: a player's settings may unregister while the program's statics go (an engine held in one).
	static TArray<FRegisteredSource>* const Sources = new TArray<FRegisteredSource>();
	return *Sources;
}

/** Drops entries whose player or source is gone, so a new player at a reused address never sees them. */
void Prune()
{
	TArray<FRegisteredSource>& Sources = Registry();
	Sources.RemoveAll([](const FRegisteredSource& Entry) { return !Entry.LocalPlayer.IsValid() || !Entry.Source.IsValid(); });
}
} // namespace

namespace NorvaSettingsInput
{
void RegisterPlayerSettings(const ULocalPlayer* LocalPlayer, const TSharedPtr<INorvaSettingsPlayerSettingsSource>& Source)
{
	if (!LocalPlayer)
	{
		return;
	}
	UnregisterPlayerSettings(LocalPlayer);
	if (Source)
	{
		Registry().Add({const_cast<ULocalPlayer*>(LocalPlayer), Source});
	}
}

void UnregisterPlayerSettings(const ULocalPlayer* LocalPlayer)
{
	Prune();
	Registry().RemoveAll([LocalPlayer](const FRegisteredSource& Entry) { return Entry.LocalPlayer.Get() == LocalPlayer; });
}

TSharedPtr<INorvaSettingsPlayerSettingsSource> FindPlayerSettings(const ULocalPlayer* LocalPlayer)
{
	if (!LocalPlayer)
	{
		return nullptr;
	}
	for (const FRegisteredSource& Entry : Registry())
	{
		if (Entry.LocalPlayer.Get() == LocalPlayer)
		{
			return Entry.Source.Pin();
		}
	}
	return nullptr;
}

ULocalPlayer* GetLocalPlayerOf(const UPlayerInput* PlayerInput)
{
	const APlayerController* Controller = PlayerInput ? PlayerInput->GetOuterAPlayerController() : nullptr;
	return Controller ? Controller->GetLocalPlayer() : nullptr;
}
} // namespace NorvaSettingsInput
