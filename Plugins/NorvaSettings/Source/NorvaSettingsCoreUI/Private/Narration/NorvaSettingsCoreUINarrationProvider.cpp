/*
 * Supplies the localized voice name used unless a Blueprint overrides it.
 */
#include "Narration/NorvaSettingsCoreUINarrationProvider.h"

FText UNorvaSettingsCoreUINarrationProvider::GetVoiceName_Implementation() const
{
	return NSLOCTEXT("NorvaSettingsCoreUINarrationProvider", "GameVoice", "Game Voice");
}
