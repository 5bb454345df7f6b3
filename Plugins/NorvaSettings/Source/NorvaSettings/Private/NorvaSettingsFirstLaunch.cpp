/*
 * Registers the first-launch enums and the structs that describe the setup: a step has a title and
 * a list of rows, and a row pairs a setting with a step size.
 */
#include "NorvaSettingsFirstLaunch.h"

UENUM_REG(ENorvaSettingsFirstLaunchMode, "NorvaSettings", Automatic, Manual, Off)
UENUM_REG(ENorvaSettingsFirstLaunchInEditor, "NorvaSettings", Never, Always)

IMPLEMENT_STRUCT(FNorvaSettingsFirstLaunchRow)
{
	UPROPERTY_REG(Setting, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UPROPERTY_REG(StepSize, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
}

IMPLEMENT_STRUCT(FNorvaSettingsFirstLaunchStep)
{
	UPROPERTY_REG(Title, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	UPROPERTY_REG(Rows, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
}
