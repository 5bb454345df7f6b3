/*
 * Shows the queued subtitles of a game instance on screen and keeps them current. A change in the
 * subtitle subsystem leads to UpdateDisplay, which turns the queue into display lines or collapses
 * the display, and to UpdateTicker, which repeats this every tick until the queue is empty. Style
 * and text resolving come from the first local player's settings. The subsystem also registers
 * itself as a user of the subtitle settings, and does so again when the theme gains or loses its
 * font.
 */
#include "Subtitles/NorvaSettingsSubtitleDisplaySubsystem.h"

#include "Blueprint/UserWidget.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Definitions/NorvaSetting.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Features/IModularFeatures.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Module/NorvaSettingsProjectSettings.h"
#include "NorvaSettingsUIProjectSettings.h"
#include "NorvaSettingsUIViewport.h"
#include "Subsystems/NorvaSettingsSharedSubsystem.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "Subtitles/NorvaSettingsSubtitleDisplay.h"
#include "Subtitles/NorvaSettingsSubtitleLine.h"
#include "Subtitles/NorvaSettingsSubtitleSubsystem.h"
#include "Subtitles/NorvaSettingsSubtitleText.h"
#include "Subtitles/SubtitlesAndClosedCaptionsDelegates.h"
#include "Theme/NorvaSettingsCoreUITheme.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsSubtitleDisplaySubsystem"

namespace
{
/** Another subtitle system registered itself and shows the engine's subtitles. */
bool IsOtherSubtitleDisplayActive()
{
	return IModularFeatures::Get().IsModularFeatureAvailable(ISubtitlesAndClosedCaptionsModularFeature::GetModularFeatureName());
}

bool ThemeHasFont()
{
	const UNorvaSettingsCoreUITheme* Theme = UNorvaSettingsCoreUIThemeSubsystem::GetActiveTheme();
	return Theme && Theme->PrimaryFont;
}

UNorvaSettingsSubsystem* FirstPlayerSettings(const UGameInstance* GameInstance)
{
	return GameInstance ? UNorvaSettingsSubsystem::Get(GameInstance->GetFirstGamePlayer()) : nullptr;
}
} // namespace

// A dedicated server has no screen to draw subtitles on.
bool UNorvaSettingsSubtitleDisplaySubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	const UGameInstance* GameInstance = Cast<UGameInstance>(Outer);
	return GameInstance && !GameInstance->IsDedicatedServerInstance();
}

void UNorvaSettingsSubtitleDisplaySubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	Collection.InitializeDependency<UNorvaSettingsSharedSubsystem>();
	UNorvaSettingsSubtitleSubsystem* Subtitles = Collection.InitializeDependency<UNorvaSettingsSubtitleSubsystem>();
	// Returning here leaves SubtitleSubsystem unset and nothing bound, so UpdateDisplay and
	// UpdateTicker have nothing to work on.
	if (!Subtitles || !UNorvaSettingsSubtitleSubsystem::UsesNorvaDisplay())
	{
		return;
	}
	SubtitleSubsystem = Subtitles;
	SubtitlesChangedHandle = Subtitles->OnSubtitlesChanged.AddUObject(this, &UNorvaSettingsSubtitleDisplaySubsystem::HandleSubtitlesChanged);
	if (UNorvaSettingsCoreUIThemeSubsystem* Theme = UNorvaSettingsCoreUIThemeSubsystem::Get())
	{
		ThemeChangedHandle = Theme->OnThemeChanged.AddUObject(this, &UNorvaSettingsSubtitleDisplaySubsystem::HandleThemeChanged);
	}
	RegisterSettingUsers();
}

void UNorvaSettingsSubtitleDisplaySubsystem::Deinitialize()
{
	// The ticker goes first, so no further update can run while the rest is taken down.
	if (TickerHandle.IsValid())
	{
		FTSTicker::RemoveTicker(TickerHandle);
		TickerHandle.Reset();
	}
	if (UNorvaSettingsSubtitleSubsystem* Subtitles = SubtitleSubsystem.Get())
	{
		Subtitles->OnSubtitlesChanged.Remove(SubtitlesChangedHandle);
	}
	SubtitlesChangedHandle.Reset();
	if (UNorvaSettingsCoreUIThemeSubsystem* Theme = UNorvaSettingsCoreUIThemeSubsystem::Get())
	{
		Theme->OnThemeChanged.Remove(ThemeChangedHandle);
	}
	ThemeChangedHandle.Reset();
	UNorvaSettingsSharedSubsystem* Shared = UNorvaSettingsSharedSubsystem::Get(GetGameInstance());
	if (bUsersRegistered && Shared && Shared->GetSettingsCollection())
	{
		TArray<UNorvaSetting*> Settings;
		// Asks for the list with the font settings, which covers every setting
		// RegisterSettingUsers can have added.
		Shared->GetSettingsCollection()->GetSubtitleSettings(true, Settings);
		for (const UNorvaSetting* Setting : Settings)
		{
			Shared->GetSettingUsers().Remove(Setting->Tag, this);
		}
		bUsersRegistered = false;
	}
	if (Display)
	{
		NorvaSettingsUI::RemoveFromScreen(Display);
		Display = nullptr;
	}
	SubtitleSubsystem.Reset();
	Super::Deinitialize();
}

// True only when the display is on screen and at least one line widget is not collapsed. Opacity
// isn't considered, so a fully faded line still counts.
bool UNorvaSettingsSubtitleDisplaySubsystem::IsDisplayShown() const
{
	if (!Display || !NorvaSettingsUI::IsOnScreen(Display) || Display->GetVisibility() == ESlateVisibility::Collapsed)
	{
		return false;
	}
	return Display->LineWidgets.ContainsByPredicate(
		[](const UNorvaSettingsSubtitleLine* Line) { return Line && Line->GetVisibility() != ESlateVisibility::Collapsed; });
}

void UNorvaSettingsSubtitleDisplaySubsystem::HandleSubtitlesChanged()
{
	// Draws at once instead of waiting for the first tick, then starts or stops the ticker to
	// match the queue.
	UpdateDisplay();
	UpdateTicker();
}

void UNorvaSettingsSubtitleDisplaySubsystem::UpdateDisplay()
{
	UNorvaSettingsSubtitleSubsystem* Subtitles = SubtitleSubsystem.Get();
	if (!Subtitles)
	{
		return;
	}
	// The queue is brought up to date before its lines are counted and read below.
	Subtitles->Update();
	const UNorvaSettingsSubsystem* Settings = FirstPlayerSettings(GetGameInstance());
	const FNorvaSettingsPlayerView* View = Settings ? Settings->GetPlayerView() : nullptr;
	const FNorvaSettingsSubtitleStyle Style = View ? View->GetSubtitleStyle() : FNorvaSettingsSubtitleStyle();
	// Asked again on every update, because another system can register or leave while subtitles
	// are running.
	bOtherDisplayActive = IsOtherSubtitleDisplayActive();
	const bool bHide = Subtitles->GetLines().Num() == 0 || !Style.bEnabled || NorvaSettings::AreSubtitlesForcedOff() || bOtherDisplayActive
					   || Subtitles->AreSubtitlesHeldHidden();
	if (bHide)
	{
		// Collapsed but kept, so the next subtitle needs no new widget. The ticker goes on while
		// lines are queued, which brings the display back once the reason for hiding ends.
		if (Display)
		{
			Display->SetVisibility(ESlateVisibility::Collapsed);
		}
		return;
	}
	if (!EnsureDisplay())
	{
		return;
	}
	const bool bPrefixInText = UNorvaSettingsProjectSettings::Get()->bSpeakerPrefixInText;
	const double Now = UNorvaSettingsSubtitleSubsystem::GetNow();
	TArray<FNorvaSettingsSubtitleDisplayLine> Lines;
	for (const FNorvaSettingsQueuedSubtitle& Queued : Subtitles->GetLines())
	{
		FNorvaSettingsSubtitleDisplayLine& Line = Lines.AddDefaulted_GetRef();
		Line.Text = Settings ? Settings->ResolveSubtitleText(Queued.Text) : Queued.Text;
		Line.Speaker = Queued.Speaker;
		Line.SpeakerColor = Queued.SpeakerColor;
		FString Speaker, Body;
		// The prefix is split off the resolved text, not the queued one, and only when the cue
		// names no speaker itself. If the split fails, the text stays whole and the speaker empty.
		if (Queued.Speaker.IsEmpty() && bPrefixInText && NorvaSettings::SplitSpeakerPrefix(Line.Text.ToString(), Speaker, Body))
		{
			Line.Speaker = FText::FromString(Speaker);
			Line.Text = FText::FromString(Body);
		}
		// Opacity depends on the time, which is one reason the lines are laid out again each tick.
		Line.Opacity = Queued.GetOpacity(Now);
		// The number lets the display recognise a line across updates and keep its box from
		// shrinking.
		Line.LineId = Queued.LineNumber;
	}
	Display->LayoutSubtitleLines(Lines, Style, NorvaSettingsUI::GetSubtitleScale());
	Display->SetVisibility(ESlateVisibility::HitTestInvisible);
}

// Creates the display on first use and puts it on screen if it isn't there. On false the caller
// shows nothing, and the next update tries again.
bool UNorvaSettingsSubtitleDisplaySubsystem::EnsureDisplay()
{
	if (!Display)
	{
		UClass* Class = NorvaSettingsUI::ResolveWidgetClass(UNorvaSettingsUIProjectSettings::Get()->SubtitleDisplayClass,
			UNorvaSettingsSubtitleDisplay::StaticClass(), LOCTEXT("DisplayField", "Plugins > Norva Settings Screen > Subtitle Display Class"));
		Display = Cast<UNorvaSettingsSubtitleDisplay>(CreateWidget(GetGameInstance(), Class));
		if (!Display)
		{
			return false;
		}
	}
	// An existing display may have left the screen; it is then added again, not created anew.
	if (NorvaSettingsUI::IsOnScreen(Display))
	{
		return true;
	}
	return NorvaSettingsUI::ShowOnScreen(Display, UNorvaSettingsProjectSettings::Get()->GetSubtitleZOrder());
}

void UNorvaSettingsSubtitleDisplaySubsystem::UpdateTicker()
{
	const UNorvaSettingsSubtitleSubsystem* Subtitles = SubtitleSubsystem.Get();
	if (Subtitles && Subtitles->GetLines().Num() > 0)
	{
		if (!TickerHandle.IsValid())
		{
			TWeakObjectPtr<UNorvaSettingsSubtitleDisplaySubsystem> WeakThis(this);
			// A delay of 0 means every tick. The weak pointer ends the ticker if this subsystem is
			// gone.
			TickerHandle = FTSTicker::GetCoreTicker().AddTicker(TEXT("NorvaSettingsSubtitleDisplay"), 0.f, [WeakThis](float) {
				UNorvaSettingsSubtitleDisplaySubsystem* Self = WeakThis.Get();
				if (!Self)
				{
					return false;
				}
				Self->UpdateDisplay();
				const UNorvaSettingsSubtitleSubsystem* Current = Self->SubtitleSubsystem.Get();
				if (Current && Current->GetLines().Num() > 0)
				{
					return true;
				}
				// Returning false removes the ticker, so the handle is cleared as well; otherwise
				// UpdateTicker would take it for a running one and never start another.
				Self->TickerHandle.Reset();
				return false;
			});
		}
		return;
	}
	if (TickerHandle.IsValid())
	{
		FTSTicker::RemoveTicker(TickerHandle);
		TickerHandle.Reset();
	}
}

void UNorvaSettingsSubtitleDisplaySubsystem::RegisterSettingUsers()
{
	UNorvaSettingsSharedSubsystem* Shared = UNorvaSettingsSharedSubsystem::Get(GetGameInstance());
	const UNorvaSettingsCollection* Collection = Shared ? Shared->GetSettingsCollection() : nullptr;
	if (!Collection)
	{
		return;
	}
	TArray<UNorvaSetting*> WithFont, WithoutFont;
	Collection->GetSubtitleSettings(true, WithFont);
	Collection->GetSubtitleSettings(false, WithoutFont);
	const bool bHasFont = ThemeHasFont();
	for (const UNorvaSetting* Setting : WithFont)
	{
		// A setting found only in WithFont is a font setting. If WithFont holds A, B and C and
		// WithoutFont holds A and B, then C is registered only with a theme font. The removal
		// matters on a repeated call, when C may still be registered from before.
		if (WithoutFont.Contains(Setting) || bHasFont)
		{
			Shared->GetSettingUsers().Add(Setting->Tag, this);
		}
		else
		{
			// The font choice changes nothing without a theme font.
			Shared->GetSettingUsers().Remove(Setting->Tag, this);
		}
	}
	bThemeHasFont = bHasFont;
	bUsersRegistered = true;
}

void UNorvaSettingsSubtitleDisplaySubsystem::HandleThemeChanged()
{
	// Other theme changes don't affect which settings are in use. Without an earlier successful
	// registration there is nothing to adjust.
	if (bUsersRegistered && ThemeHasFont() != bThemeHasFont)
	{
		RegisterSettingUsers();
	}
}

#undef LOCTEXT_NAMESPACE
