/*
 * Describes the shared marker colour setting in full inside its constructor: tag, texts, three
 * options, default and binding. Setting it up there matters, since CreateDefaultSubobject works
 * only during construction.
 */
#include "NorvaLabSettingsMarker.h"

#include "NorvaLabSettingsProduct.h"

#define LOCTEXT_NAMESPACE "NorvaLabSettingsMarkerSetting"

UNorvaLabSettingsMarkerSetting::UNorvaLabSettingsMarkerSetting()
{
	Tag = NorvaLabSettings::GetMarkerColourTag();
	DisplayName = LOCTEXT("Name", "Marker Colour");
	Description = LOCTEXT("Description", "The colour of the marks on the ground.");
	Options.Empty();
	const TPair<const TCHAR*, FText> Colours[] = {
		{TEXT("Orange"), LOCTEXT("Orange", "Orange")},
		{TEXT("White"), LOCTEXT("White", "White")},
		{TEXT("Cyan"), LOCTEXT("Cyan", "Cyan")},
	};
	for (const TPair<const TCHAR*, FText>& Colour : Colours)
	{
		FNorvaSettingOption Option;
		Option.Id = FName(Colour.Key);
		Option.DisplayName = Colour.Value;
		Options.Add(Option);
	}
	// Has to equal the Id of one option above, or the default would name no choice.
	DefaultOption = FName(TEXT("Orange"));
	Scope = ENorvaSettingScope::Shared;
	ApplyMode = ENorvaSettingApplyMode::Immediate;
	SetBinding(CreateDefaultSubobject<UNorvaLabSettingsMarkerBinding>(FName(TEXT("Binding"))));
}

#undef LOCTEXT_NAMESPACE
