#include "Kismet/KismetSystemLibrary.h"

#include "Engine/Engine.h"
#include "Engine/World.h"
#include "HAL/PlatformMisc.h"

void UKismetSystemLibrary::QuitGame(const UObject* WorldContextObject, APlayerController* /*SpecificPlayer*/,
	TEnumAsByte<EQuitPreference::Type> /*QuitPreference*/, bool /*bIgnorePlatformRestrictions*/)
{
	// No platform here sends a game to the background, so both preferences quit.
	const UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
	if (!World)
	{
		return;
	}
	FPlatformMisc::RequestExit(false, TEXT("UKismetSystemLibrary::QuitGame"));
}
