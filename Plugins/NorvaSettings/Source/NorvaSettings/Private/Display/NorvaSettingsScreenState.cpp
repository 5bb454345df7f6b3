/*
 * Asks the game instance's subsystems through reflection, by function name, whether Norva screens
 * are open, so no class that answers has to be known here. The first true ends the search; a null
 * game instance or no true answer gives false.
 */
#include "Display/NorvaSettingsScreenState.h"

#include "Engine/GameInstance.h"
#include "Subsystems/GameInstanceSubsystem.h"

namespace NorvaSettings
{
bool AreNorvaScreensOpen(const UGameInstance* GameInstance)
{
	if (!GameInstance)
	{
		return false;
	}
	static const FName FunctionName(TEXT("AreNorvaScreensOpen"));
	for (UGameInstanceSubsystem* Subsystem : GameInstance->GetSubsystemArray<UGameInstanceSubsystem>())
	{
		if (!Subsystem)
		{
			continue;
		}
		// A missing function or another signature only means this subsystem has no answer.
		UFunction* Function = Subsystem->FindFunction(FunctionName);
		if (!Function || Function->HasAnyFunctionFlags(FUNC_Static) || !Function->MatchesSignature<bool()>())
		{
			continue;
		}
		NorvaUObject::FParamBlock Parms(Function);
		Subsystem->ProcessEvent(Function, Parms.GetData());
		if (Parms.ReturnValue<bool>())
		{
			return true;
		}
	}
	return false;
}
} // namespace NorvaSettings
