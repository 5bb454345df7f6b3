#pragma once
// Small questions the showcase asks in many places.

#include "CoreMinimal.h"
#include "GenericPlatform/GenericPlatformInputDeviceMapper.h"
#include "TimerManager.h"
#include "UObject/WeakObjectPtr.h"

class UGameInstance;
class ULocalPlayer;
class UObject;

namespace NorvaLab
{
/**
 * Sets an engine timer that calls Function on Object, holding the object
 * weakly: once the object is gone the timer fires without calling anything.
 * FirstDelay below 0 waits the rate.
 */
template <class T>
void SetObjectTimer(FTimerManager& TimerManager, FTimerHandle& InOutHandle, T* Object, void (T::*Function)(), float Rate, bool bLoop, float FirstDelay = -1.f)
{
	TWeakObjectPtr<T> WeakObject(Object);
	TimerManager.SetTimer(
		InOutHandle,
		[WeakObject, Function]() {
			if (T* Target = WeakObject.Get())
			{
				(Target->*Function)();
			}
		},
		Rate, bLoop, FirstDelay);
}

/** The platform user that the platform's input-device mapper gives the local player's controller id; none without a player. */
FPlatformUserId GetPlatformUser(const ULocalPlayer* LocalPlayer);
/** The player's index among its game instance's local players; -1 when it is gone or not found. */
int32 GetLocalPlayerIndex(const TWeakObjectPtr<ULocalPlayer>& LocalPlayer);
/** The game instance of the object's world, the object itself when it is one, or a local player's; null otherwise. */
UGameInstance* FindGameInstance(const UObject* WorldContextObject);
/** The object's world exists and is being torn down; false without a world. */
bool IsWorldClosing(const UObject* Object);
} // namespace NorvaLab
