#include "Language/NorvaSettingsCultures.h"
#include "Modules/ModuleManager.h"
#include "NorvaSettingsUINarrationBackend.h"
#include "Theme/NorvaSettingsCoreUIThemeLibrary.h"

/**
 * The settings screens' module: while it runs, the narration settings read
 * the game's narration through it and the language list shows a native name
 * only when the UI's value font can draw it.
 */
class FNorvaSettingsUIModule : public IModuleInterface
{
public:
	void StartupModule() override
	{
		FNorvaSettingsCultures::SetFontCheck([](const FString& String) {
			return NorvaSettingsCoreUI::CanFontShowText(FText::FromString(String), ENorvaSettingsCoreUITextRole::Value);
		});
		FNorvaSettingsNarrationBackend::Set(FNorvaSettingsNarrationBackend(&NorvaSettingsUI::QueryNarration));
	}
	void ShutdownModule() override
	{
		FNorvaSettingsCultures::SetFontCheck(FNorvaSettingsCultures::FFontCheck());
		FNorvaSettingsNarrationBackend::Set(FNorvaSettingsNarrationBackend());
	}
};

IMPLEMENT_MODULE(FNorvaSettingsUIModule, NorvaSettingsUI)
