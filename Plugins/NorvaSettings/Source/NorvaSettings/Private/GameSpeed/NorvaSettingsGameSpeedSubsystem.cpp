/*
 * Slows a standalone game through the world settings' time dilation and returns it to 1 when the
 * world turns networked or the subsystem shuts down. SetGameSpeed stores the request in GameSpeed,
 * and ApplyToWorld does the writing, again for each new world of this game instance. AppliedWorld
 * and AppliedSpeed remember where a speed other than 1 was written, so that a dilation set by the
 * game itself can be recognized and left alone.
 */
#include "GameSpeed/NorvaSettingsGameSpeedSubsystem.h"

#include "Engine/GameInstance.h"
#include "Engine/NetDriver.h"
#include "Engine/World.h"
#include "GameFramework/WorldSettings.h"
#include "Subsystems/NorvaSettingsSubsystemRules.h"
#include "TimerManager.h"

namespace
{
constexpr double SpeedTolerance = 1e-8;
constexpr float MinGameSpeed = 0.01f;
} // namespace

UNorvaSettingsGameSpeedSubsystem* UNorvaSettingsGameSpeedSubsystem::Get(const UGameInstance* GameInstance)
{
	return GameInstance ? GameInstance->GetSubsystem<UNorvaSettingsGameSpeedSubsystem>() : nullptr;
}

bool UNorvaSettingsGameSpeedSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	return NorvaSettings::IsPlayedGameInstance(Outer);
}

void UNorvaSettingsGameSpeedSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	WorldActorsHandle = FWorldDelegates::OnWorldInitializedActors.AddUObject(this, &UNorvaSettingsGameSpeedSubsystem::OnWorldInitializedActors);
	NetDriverHandle = FNetDelegates::OnNetDriverCreated.AddUObject(this, &UNorvaSettingsGameSpeedSubsystem::OnNetDriverCreated);
}

void UNorvaSettingsGameSpeedSubsystem::Deinitialize()
{
	FWorldDelegates::OnWorldInitializedActors.Remove(WorldActorsHandle);
	FNetDelegates::OnNetDriverCreated.Remove(NetDriverHandle);
	WorldActorsHandle.Reset();
	NetDriverHandle.Reset();
	// Must precede ApplyToWorld, which then writes normal speed back if the dilation is still the
	// one applied here.
	GameSpeed = 1.0f;
	if (UWorld* World = AppliedWorld.Get())
	{
		ApplyToWorld(World);
	}
	Super::Deinitialize();
}

float UNorvaSettingsGameSpeedSubsystem::GetGameSpeed() const
{
	const UGameInstance* GameInstance = GetGameInstance();
	const UWorld* World = GameInstance ? GameInstance->GetWorld() : nullptr;
	// Reports the speed actually written, not the requested one.
	return World && World == AppliedWorld.Get() ? AppliedSpeed : 1.0f;
}

bool UNorvaSettingsGameSpeedSubsystem::IsGameSpeedAvailable() const
{
	const UGameInstance* GameInstance = GetGameInstance();
	const UWorld* World = GameInstance ? GameInstance->GetWorld() : nullptr;
	return World && World->GetNetMode() == NM_Standalone;
}

void UNorvaSettingsGameSpeedSubsystem::SetGameSpeed(float Speed)
{
	// Game speed can only slow time: 2 becomes 1, and 0 becomes 0.01.
	Speed = FMath::Min(Speed, 1.0f);
	// Also catches NaN: only a speed above the floor is kept.
	if (!(Speed > MinGameSpeed))
	{
		Speed = MinGameSpeed;
	}
	// Kept even without a world, so the next one to start picks it up.
	GameSpeed = Speed;
	const UGameInstance* GameInstance = GetGameInstance();
	if (UWorld* World = GameInstance ? GameInstance->GetWorld() : nullptr)
	{
		ApplyToWorld(World);
	}
}

void UNorvaSettingsGameSpeedSubsystem::ApplyToWorld(UWorld* World)
{
	AWorldSettings* Settings = World ? World->GetWorldSettings(false, false) : nullptr;
	if (!Settings)
	{
		return;
	}
	const bool bApplied = World == AppliedWorld.Get();
	// With 0.5 applied, finding 0.2 means the game changed it, and the write is skipped.
	const float Expected = bApplied ? AppliedSpeed : 1.0f;
	if (FMath::Abs(double(Settings->TimeDilation) - double(Expected)) > SpeedTolerance)
	{
		// The game dilates time itself: leave its value alone.
		if (bApplied)
		{
			// From here on 1 is expected, so a later call writes again only once the game has
			// restored normal dilation.
			AppliedWorld.Reset();
			AppliedSpeed = 1.0f;
		}
		return;
	}
	const float Speed = World->GetNetMode() == NM_Standalone ? GameSpeed : 1.0f;
	Settings->TimeDilation = Speed;
	if (FMath::Abs(double(Speed) - 1.0) > SpeedTolerance)
	{
		AppliedWorld = World;
		AppliedSpeed = Speed;
	}
	else
	{
		AppliedWorld.Reset();
		AppliedSpeed = 1.0f;
	}
}

// The engine delegates are global and also fire for worlds of other game instances, which must
// stay untouched.
bool UNorvaSettingsGameSpeedSubsystem::IsOwnWorld(const UWorld* World) const
{
	return World && World->GetGameInstance() == GetGameInstance();
}

void UNorvaSettingsGameSpeedSubsystem::OnWorldInitializedActors(UWorld* World)
{
	if (IsOwnWorld(World))
	{
		ApplyToWorld(World);
	}
}

void UNorvaSettingsGameSpeedSubsystem::OnNetDriverCreated(UWorld* World, UNetDriver*)
{
	if (!IsOwnWorld(World))
	{
		return;
	}
	// The world turns networked during this frame; it is given back at normal speed on the next tick.
	World->GetTimerManager().SetTimerForNextTick(
		[WeakThis = TWeakObjectPtr<UNorvaSettingsGameSpeedSubsystem>(this), WeakWorld = TWeakObjectPtr<UWorld>(World)]() {
			// Either object may be destroyed before the next tick, hence the weak pointers.
			UNorvaSettingsGameSpeedSubsystem* Self = WeakThis.Get();
			UWorld* Target = WeakWorld.Get();
			if (Self && Target)
			{
				Self->ApplyToWorld(Target);
			}
		});
}
