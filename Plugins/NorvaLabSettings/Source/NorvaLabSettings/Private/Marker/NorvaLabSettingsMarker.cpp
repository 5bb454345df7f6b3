/*
 * Offers a colour choice for the marks on the ground, carries the chosen value into the world, and
 * holds a server rule for another setting. The setting lists the options and owns a binding; the
 * binding stores the value in the game instance's marker subsystem and then has that subsystem
 * repaint the marks. The policy works apart from both and lowers a plain numeric field of view
 * above 110 outside standalone play.
 */
#include "Marker/NorvaLabSettingsMarker.h"

#include "Marker/NorvaLabSettingsMarkerSubsystem.h"
#include "NorvaLabSettingsProduct.h"

#include "Definitions/NorvaSettingsTags.h"
#include "Engine/GameInstance.h"
#include "Engine/World.h"
#include "GameFramework/PlayerState.h"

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
		// The Id is the untranslated key that GetMarkerColour compares with; DisplayName alone
		// follows the language.
		Option.Id = FName(Colour.Key);
		Option.DisplayName = Colour.Value;
		Options.Add(Option);
	}
	DefaultOption = FName(TEXT("Orange"));
	Scope = ENorvaSettingScope::Shared;
	ApplyMode = ENorvaSettingApplyMode::Immediate;
	SetBinding(CreateDefaultSubobject<UNorvaLabSettingsMarkerBinding>(FName(TEXT("Binding"))));
}

void UNorvaLabSettingsMarkerBinding::ApplyValue(const FNorvaSettingContext& Context, const FString& Value)
{
	UGameInstance* GameInstance = Context.GameInstance;
	UNorvaLabSettingsMarkerSubsystem* Markers = GameInstance ? GameInstance->GetSubsystem<UNorvaLabSettingsMarkerSubsystem>() : nullptr;
	if (!Markers)
	{
		return;
	}
	// The colour is stored first because PaintMarks reads the stored one. An empty value becomes
	// None, which paints the orange fallback.
	Markers->SetCurrentColour(Value.IsEmpty() ? NAME_None : FName(*Value));
	if (UWorld* World = GameInstance->GetWorld())
	{
		Markers->PaintMarks(*World);
	}
}

namespace
{
const float FieldOfViewCap = 110.f;

/** An optional sign, at least one digit and at most one point: what the policy reads as a number. */
bool IsPlainNumber(const FString& Text)
{
	int32 Digits = 0;
	int32 Points = 0;
	for (int32 Index = 0; Index < Text.Len(); ++Index)
	{
		const TCHAR Char = Text[Index];
		if (Index == 0 && (Char == TEXT('+') || Char == TEXT('-')))
		{
			continue;
		}
		if (Char == TEXT('.'))
		{
			if (++Points > 1)
			{
				return false;
			}
			continue;
		}
		if (Char < TEXT('0') || Char > TEXT('9'))
		{
			return false;
		}
		++Digits;
	}
	// "-.5" and "90." pass; "+", "." and an empty text hold no digit and fail here.
	return Digits > 0;
}
} // namespace

#undef LOCTEXT_NAMESPACE
#define LOCTEXT_NAMESPACE "NorvaLabSettingsServerPolicy"

bool UNorvaLabSettingsServerPolicy::ReviewValue_Implementation(APlayerState* Player, FGameplayTag SettingTag, const FString& RequestedValue,
	FString& Value, FText& Reason)
{
	// The policy caps, it never refuses: every path accepts.
	const UWorld* World = Player ? Player->GetWorld() : nullptr;
	if (!Player || !World || World->GetNetMode() == NM_Standalone)
	{
		return true;
	}
	if (SettingTag != NorvaSettingsTags::Gameplay_FieldOfView.GetTag() || !IsPlainNumber(RequestedValue))
	{
		return true;
	}
	// "120" becomes "110" with a reason; "110" and "90" leave Value and Reason as the caller
	// passed them.
	if (FCString::Atof(*RequestedValue) > FieldOfViewCap)
	{
		Value = TEXT("110");
		Reason = LOCTEXT("FieldOfViewCap", "This server caps the field of view at 110°.");
	}
	return true;
}

#undef LOCTEXT_NAMESPACE
