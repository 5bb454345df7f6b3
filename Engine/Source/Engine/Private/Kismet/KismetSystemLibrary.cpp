/*
 * Turns a quit request into an engine exit request, except that a wish for the background is only
 * logged.
 */
#include "Kismet/KismetSystemLibrary.h"

#include "CoreGlobals.h"
#include "EngineLogs.h"

void UKismetSystemLibrary::QuitGame(const UObject*, APlayerController*, EQuitPreference::Type QuitPreference, bool)
{
	if (QuitPreference == EQuitPreference::Background)
	{
		UE_LOG(LogEngine, Log, "QuitGame: this platform keeps no game in the background; the game goes on.");
		return;
	}
	RequestEngineExit(TEXT("QuitGame"));
}
