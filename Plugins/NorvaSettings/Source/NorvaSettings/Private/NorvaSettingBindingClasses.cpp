/*
 * Registers the concrete setting bindings and the scalability group enum for reflection; only the
 * scalability group and upscaler bindings expose a property.
 */
#include "NorvaSettingBindingClasses.h"

namespace
{
// Together these flags let an owner create its binding inline in the editor and hold its own
// instance, not a reference to a shared one.
constexpr EClassFlags BindingFlags = CLASS_EditInlineNew | CLASS_DefaultToInstanced | CLASS_CollapseCategories;
} // namespace

UENUM_REG(ENorvaSettingsScalabilityGroup, "NorvaSettings", ViewDistance, AntiAliasing, Shadow, GlobalIllumination, Reflection,
	PostProcess, Texture, Effects, Foliage, Shading, Landscape)

IMPLEMENT_CLASS(UNorvaSettingSubtitleLanguageBinding, BindingFlags)
{
}

IMPLEMENT_CLASS(UNorvaSettingAccessibilitySetupBinding, BindingFlags)
{
}

IMPLEMENT_CLASS(UNorvaSettingVibrationBinding, BindingFlags)
{
}

IMPLEMENT_CLASS(UNorvaSettingScalabilityGroupBinding, BindingFlags)
{
	UPROPERTY_REG(Group, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
}

IMPLEMENT_CLASS(UNorvaSettingOverallQualityBinding, BindingFlags)
{
}

IMPLEMENT_CLASS(UNorvaSettingUpscalerBinding, BindingFlags)
{
	UPROPERTY_REG(Profiles, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
}
