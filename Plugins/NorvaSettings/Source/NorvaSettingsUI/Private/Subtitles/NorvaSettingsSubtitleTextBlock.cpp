/*
 * Shows subtitle text in the player's chosen style and keeps it current while the widget exists in
 * Slate. SetText turns the source text into the shown string, styles it and then restyles a
 * surrounding subtitle border. RebuildWidget and ReleaseSlateResources switch SetLive on and off;
 * while live, the block is listed as a user of the subtitle settings, and a setting change runs
 * SetText again with the stored source.
 */
#include "Subtitles/NorvaSettingsSubtitleTextBlock.h"

#include "Definitions/NorvaSetting.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "Subsystems/NorvaSettingsSharedSubsystem.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "Subtitles/NorvaSettingsSubtitleLine.h"
#include "Subtitles/NorvaSettingsSubtitleText.h"
#include "Theme/NorvaSettingsCoreUITheme.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"

namespace
{
const UGameInstance* GameInstanceOf(const UObject* Widget)
{
	const UWorld* World = Widget ? Widget->GetWorld() : nullptr;
	return World ? World->GetGameInstance() : nullptr;
}

// Null when the widget has no world or game instance; SetText then shows the text unresolved and
// SetLive binds no change handler.
UNorvaSettingsSubsystem* FirstPlayerSettings(const UObject* Widget)
{
	const UGameInstance* GameInstance = GameInstanceOf(Widget);
	return GameInstance ? UNorvaSettingsSubsystem::Get(GameInstance->GetFirstGamePlayer()) : nullptr;
}
} // namespace

void UNorvaSettingsSubtitleTextBlock::SetText(FText InText)
{
	// Kept unprocessed, since the shown string may have lost its speaker name and could not bring
	// it back when names are switched on again.
	SourceText = InText;
	const FNorvaSettingsSubtitleStyle Style = NorvaSettingsUI::GetSubtitleStyleFor(this);
	const UNorvaSettingsSubsystem* Settings = FirstPlayerSettings(this);
	FString Shown = (Settings ? Settings->ResolveSubtitleText(InText) : InText).ToString();
	FString Speaker, Body;
	// The prefix is looked for in the resolved text, after any replacement by the settings.
	// Without the project option or a recognised prefix, the whole text is shown.
	if (UNorvaSettingsProjectSettings::Get()->bSpeakerPrefixInText && NorvaSettings::SplitSpeakerPrefix(Shown, Speaker, Body))
	{
		Shown = Style.bSpeakerNames ? NorvaSettings::FormatSpeakerLead(FText::FromString(Speaker)).ToString() + Body : Body;
	}
	ApplySubtitleTextStyle();
	Super::SetText(FText::FromString(Shown));
	// Only a direct parent is restyled. Doing it here lets a changed box setting reach the border
	// through the text block's change handler.
	if (UNorvaSettingsSubtitleBorder* Border = Cast<UNorvaSettingsSubtitleBorder>(GetParent()))
	{
		Border->ApplySubtitleBoxStyle();
	}
}

void UNorvaSettingsSubtitleTextBlock::ApplySubtitleTextStyle()
{
	const FNorvaSettingsSubtitleStyle Style = NorvaSettingsUI::GetSubtitleStyleFor(this);
	const UNorvaSettingsCoreUITheme* Theme = UNorvaSettingsCoreUIThemeSubsystem::GetActiveTheme();
	SetFont(NorvaSettingsUI::MakeSubtitleFont(Style, NorvaSettingsUI::GetSubtitleScale(), false, Theme ? Theme->PrimaryFont : nullptr));
	// The style's own alpha is ignored; text is drawn at full opacity.
	SetColorAndOpacity(FSlateColor(FLinearColor(Style.TextColor.R, Style.TextColor.G, Style.TextColor.B, 1.f)));
	SetShadowOffset(FVector2D::ZeroVector);
}

TSharedRef<SWidget> UNorvaSettingsSubtitleTextBlock::RebuildWidget()
{
	SetLive(true);
	return Super::RebuildWidget();
}

void UNorvaSettingsSubtitleTextBlock::ReleaseSlateResources(bool bReleaseChildren)
{
	SetLive(false);
	Super::ReleaseSlateResources(bReleaseChildren);
}

void UNorvaSettingsSubtitleTextBlock::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	// Must follow the base call, which pushes the block's stored properties to the Slate widget;
	// the subtitle style then has the last word.
	ApplySubtitleTextStyle();
}

// Repeated calls with the same state do nothing, so each registration is paired with one removal.
// Without a collection the state is left unchanged, and a later call can try again.
void UNorvaSettingsSubtitleTextBlock::SetLive(bool bInLive)
{
	UNorvaSettingsSharedSubsystem* Shared = UNorvaSettingsSharedSubsystem::Get(GameInstanceOf(this));
	const UNorvaSettingsCollection* Collection = Shared ? Shared->GetSettingsCollection() : nullptr;
	if (!Collection || bLive == bInLive)
	{
		return;
	}
	TArray<UNorvaSetting*> Settings;
	Collection->GetSubtitleSettings(true, Settings);
	for (const UNorvaSetting* Setting : Settings)
	{
		if (bInLive)
		{
			Shared->GetSettingUsers().Add(Setting->Tag, this);
		}
		else
		{
			Shared->GetSettingUsers().Remove(Setting->Tag, this);
		}
	}
	bLive = bInLive;
	// Unhooks from the subsystem that was bound, which need not belong to the current first
	// player, before the handle is cleared.
	if (UNorvaSettingsSubsystem* Previous = PlayerSettings.Get(); Previous && Previous->GetPlayerView())
	{
		Previous->GetPlayerView()->OnSettingChanged.Remove(SettingChangedHandle);
	}
	SettingChangedHandle.Reset();
	PlayerSettings.Reset();
	UNorvaSettingsSubsystem* Player = bInLive ? FirstPlayerSettings(this) : nullptr;
	if (Player && Player->GetPlayerView())
	{
		PlayerSettings = Player;
		// The delegate can outlive the widget, so the handler holds it weakly and does nothing
		// once it is gone.
		TWeakObjectPtr<UNorvaSettingsSubtitleTextBlock> WeakThis(this);
		SettingChangedHandle = Player->GetPlayerView()->OnSettingChanged.AddLambda([WeakThis](UNorvaSetting*, const FString&) {
			if (UNorvaSettingsSubtitleTextBlock* Self = WeakThis.Get())
			{
				// Runs for a change of any setting, as the handler ignores which one it was.
				Self->SetText(Self->SourceText);
			}
		});
	}
}

void UNorvaSettingsSubtitleBorder::ApplySubtitleBoxStyle()
{
	const FNorvaSettingsSubtitleStyle Style = NorvaSettingsUI::GetSubtitleStyleFor(this);
	const UNorvaSettingsCoreUITheme* Theme = UNorvaSettingsCoreUIThemeSubsystem::GetActiveTheme();
	// The corners grow with the text: a theme radius of 4 at scale 1.5 gives 6. Without a theme
	// they are square.
	const float Radius = (Theme ? Theme->Shape.RadiusSmall : 0.f) * NorvaSettingsUI::GetSubtitleScale();
	const float Opacity = FMath::Clamp(Style.BoxOpacity, 0.f, 1.f);
	if (Opacity > 0.f)
	{
		// White, so that the brush colour set below decides the box's colour; at zero opacity no
		// box is drawn at all.
		SetBrush(FSlateRoundedBoxBrush(FLinearColor::White, Radius));
	}
	else
	{
		SetBrush(FSlateNoResource());
	}
	SetBrushColor(FLinearColor(Style.BoxColor.R, Style.BoxColor.G, Style.BoxColor.B, Opacity));
}

void UNorvaSettingsSubtitleBorder::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	// After the base call, so the stored brush properties do not replace the subtitle box.
	ApplySubtitleBoxStyle();
}
