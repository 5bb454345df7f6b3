#include "NorvaSettingsModelTypes.h"

UENUM_REG(ENorvaSettingsConfirmationResult, "NorvaSettings", Confirmed, Reverted, TimedOut, Cancelled, Superseded)

IMPLEMENT_STRUCT(FNorvaSettingsAwaitingConfirmation)
{
	UPROPERTY_REG(SettingTag, CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UPROPERTY_REG(PreviousValue, CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UPROPERTY_REG(NewValue, CPF_BlueprintVisible | CPF_BlueprintReadOnly);
}
