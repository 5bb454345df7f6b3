#include "Modules/ModuleManager.h"
#include "NorvaSettingsUINarrationBackend.h"

/** The settings screens' module: while it runs, the narration settings read the game's narration through it. */
class FNorvaSettingsUIModule : public IModuleInterface
{
public:
	void StartupModule() override { FNorvaSettingsNarrationBackend::Set(FNorvaSettingsNarrationBackend(&NorvaSettingsUI::QueryNarration)); }
	void ShutdownModule() override { FNorvaSettingsNarrationBackend::Set(FNorvaSettingsNarrationBackend()); }
};

IMPLEMENT_MODULE(FNorvaSettingsUIModule, NorvaSettingsUI)
