#include "Bindings/NorvaSettingEngineDisplayBindings.h"
#include "Bindings/NorvaSettingFramePacingBindings.h"
#include "Bindings/NorvaSettingGraphicsBindings.h"
#include "Camera/NorvaSettingsCameraSubsystem.h"
#include "Modules/ModuleManager.h"
#include "Bindings/NorvaSettingBindingBases.h"
#include "Language/NorvaSettingsCultures.h"
#include "Performance/NorvaSettingsFrameRateSubsystem.h"
#include "Performance/NorvaSettingsVideoMemory.h"
#include "Subsystems/NorvaSettingsSharedSubsystemPrivate.h"

/**
 * Owns what outlives any one game instance. Stop removes every callback and
 * empties every module-wide list in a fixed order, so nothing the module
 * installed runs after it.
 */
class FNorvaSettingsModule : public IModuleInterface
{
public:
	void StartupModule() override
	{
		FNorvaSettingsCultures::CaptureStartupState();
		NorvaSettings::RegisterCameraFeature();
	}

	void ShutdownModule() override
	{
		NorvaSettings::UnregisterCameraFeature();
		UNorvaSettingGameUserSettingsBinding::RemoveApplyCallback();
		NorvaSettings::ShutdownShowFlagOverrides();
		UNorvaSettingsFrameRateSubsystem::ShutdownModule();
		UNorvaSettingScreenMarginsBinding::RemoveViewportWatch();
		FNorvaSettingsVideoMemory::ShutdownModule();
		NorvaSettings::ShutdownDeferredViewportWork();
		NorvaSettings::RemoveDeferredReapplies();
		NorvaSettings::ClearSessionStartValues();
	}
};

IMPLEMENT_MODULE(FNorvaSettingsModule, NorvaSettings)
