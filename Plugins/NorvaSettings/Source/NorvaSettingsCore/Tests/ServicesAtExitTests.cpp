// The core services an engine still calls while it is torn down. An engine
// left running when the program ends goes with the program's statics, after
// the services were first used: its subsystems then remove their key-name
// provider and their preference listeners, and may report a setup problem.
// The program's exit is part of this test: under the sanitizers a use after
// free there fails the run.

#include "NorvaSettingsCoreKeyNames.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "NorvaSettingsCoreUIPreferences.h"

#include "Internationalization/Text.h"

#include <gtest/gtest.h>

namespace
{
/** Stands for an engine object made before any service was used and torn down after main returned. */
struct FObjectTornDownAtExit
{
	FDelegateHandle Theme;
	FDelegateHandle MotionOrContrast;
	FDelegateHandle Narration;

	~FObjectTornDownAtExit()
	{
		NorvaSettingsCore::SetKeyDisplayNameProvider({});
		NorvaSettingsCore::OnUIThemeChanged().Remove(Theme);
		NorvaSettingsCore::OnUIMotionOrContrastChanged().Remove(MotionOrContrast);
		NorvaSettingsCore::OnUINarrationChanged().Remove(Narration);
		NorvaSettingsCore::ReportSetupProblem(nullptr, EMessageSeverity::Warning, FText::FromString("Reported at exit"), FText());
	}
};

// At namespace scope, so made before the services' own storage and destroyed after it would be.
FObjectTornDownAtExit GObjectTornDownAtExit;
} // namespace

TEST(NorvaSettingsCoreServicesAtExit, AnEngineObjectTornDownAtExitStillReachesThem)
{
	// A provider that names no key leaves every other test's key names as they are.
	NorvaSettingsCore::SetKeyDisplayNameProvider([](const FKey&, ENorvaSettingsCoreGamepadFamily) { return FText(); });
	GObjectTornDownAtExit.Theme = NorvaSettingsCore::OnUIThemeChanged().AddLambda([] {});
	GObjectTornDownAtExit.MotionOrContrast = NorvaSettingsCore::OnUIMotionOrContrastChanged().AddLambda([] {});
	GObjectTornDownAtExit.Narration = NorvaSettingsCore::OnUINarrationChanged().AddLambda([] {});
	NorvaSettingsCore::ReportSetupProblem(nullptr, EMessageSeverity::Warning, FText::FromString("Reported while running"), FText());

	const ENorvaSettingsCoreGamepadFamily Generic = ENorvaSettingsCoreGamepadFamily::Generic;
	EXPECT_EQ(NorvaSettingsCore::GetKeyDisplayName(EKeys::SpaceBar, Generic).ToString(),
		NorvaSettingsCore::GetDefaultKeyDisplayName(EKeys::SpaceBar, Generic).ToString());
}
