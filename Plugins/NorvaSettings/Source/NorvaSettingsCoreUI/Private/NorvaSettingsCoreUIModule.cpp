#include "Modules/ModuleManager.h"
#include "NorvaSettingsCoreUITweens.h"

/** The framework's UI module: its theme subsystem starts with the engine; stopping drops the tweens still running. */
class FNorvaSettingsCoreUIModule : public IModuleInterface
{
public:
	void ShutdownModule() override { FNorvaSettingsCoreUITweens::Get().Clear(); }
};

IMPLEMENT_MODULE(FNorvaSettingsCoreUIModule, NorvaSettingsCoreUI)
