// The subtitle bindings: the engine's subtitles switch, the checks and facts
// of the look bindings (whose values only the subtitle display reads) and the
// subtitle language.

#include "Bindings/NorvaSettingLanguageBindings.h"
#include "Engine/Engine.h"
#include "Bindings/NorvaSettingBindingClasses.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Language/NorvaSettingsCultures.h"
#include "Subtitles/NorvaSettingsSubtitleStyle.h"
#include "Definitions/NorvaSettingsValueText.h"
#include "Subtitles/NorvaSettingsSubtitleText.h"

// Further down, a second namespace replaces this one for the subtitle language texts. Moving a
// text across that border changes the identity its translations are found by.
#define LOCTEXT_NAMESPACE "NorvaSettingsSubtitleBindings"

namespace
{
/** Font size to pixels at 1080p, as Roboto measures. */
constexpr double PixelsPerSizeAt1080p = 1.28;
// Divided by the factor above, these limits give the sizes named in the warnings: 32 / 1.28 is 25,
// and 46 / 1.28 is about 35.9, rounded up to 36.
constexpr double MinimumDefaultPixels = 32.0;
constexpr double MinimumLargestPixels = 46.0;
/** Letters over their own box need more than over any scene: they must stay readable when the box shows through. */
constexpr double MinimumPairContrast = 7.0;

// Returns null for another kind of setting and also for a choice without options, so callers can
// read the first option without a check of their own.
const UNorvaSettingChoice* ChoiceWithOptions(const UNorvaSetting* Setting)
{
	const UNorvaSettingChoice* Choice = Cast<UNorvaSettingChoice>(Setting);
	return Choice && !Choice->Options.IsEmpty() ? Choice : nullptr;
}

bool HasOption(const UNorvaSettingChoice& Choice, FName Id)
{
	return Choice.Options.ContainsByPredicate([Id](const FNorvaSettingOption& Option) { return Option.Id == Id; });
}

// Rounds halves away from zero and leaves out digit grouping: 30.72 becomes 31, and 1234 has no
// separator.
FText WholeNumber(double Value)
{
	return FText::AsNumber(int64(FMath::RoundHalfFromZero(Value)), &FNumberFormattingOptions::DefaultNoGrouping());
}

// Accepts any text that is neither empty nor the match-text option; it does not check that such a
// culture exists.
bool IsCulture(const FString& Value)
{
	return !Value.IsEmpty() && FName(Value) != NorvaSettings::MatchTextOption;
}
} // namespace

// ---------------------------------------------------------------------------
// On/off

FText UNorvaSettingSubtitlesBinding::GetTargetName() const
{
	// This text names its namespace in full because it differs from the one defined for this part
	// of the code. Switching to LOCTEXT would detach it from its existing translations.
	return NSLOCTEXT("NorvaSettingsAccessibilityBindings", "SubtitlesTarget", "Subtitles");
}

TSubclassOf<UNorvaSetting> UNorvaSettingSubtitlesBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingToggle::StaticClass();
}

void UNorvaSettingSubtitlesBinding::ApplyValue(const FNorvaSettingContext& /*Context*/, const FString& Value)
{
	bool bEnabled = false;
	// Before the engine object exists, or when the text does not parse, the switch keeps its
	// state.
	if (GEngine && NorvaSettings::ParseBoolText(Value, bEnabled))
	{
		GEngine->bSubtitlesEnabled = bEnabled;
	}
}

bool UNorvaSettingSubtitlesBinding::IsSupported(const FNorvaSettingContext& /*Context*/)
{
	return GEngine && !GEngine->bSubtitlesForcedOff;
}

// ---------------------------------------------------------------------------
// Look bindings

bool UNorvaSettingSubtitleStyleBinding::IsPerPlayer() const
{
	return true;
}

// Needs an owning setting, subtitles that are not forced off, and something that uses the setting;
// a missing one makes the look setting unsupported.
bool UNorvaSettingSubtitleStyleBinding::IsSupported(const FNorvaSettingContext& Context)
{
	const UNorvaSetting* Setting = GetOwningSetting();
	return Setting && !NorvaSettings::AreSubtitlesForcedOff() && Context.IsSettingInUse(Setting->Tag);
}

FText UNorvaSettingSubtitleSizeBinding::GetTargetName() const
{
	return LOCTEXT("SizeTarget", "Subtitle Size");
}

TSubclassOf<UNorvaSetting> UNorvaSettingSubtitleSizeBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingChoice::StaticClass();
}

// Looks first for options without a size, then estimates pixel heights for the default and the
// largest option. What it finds itself are warnings, not errors.
void UNorvaSettingSubtitleSizeBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	Super::ValidateSetup(Setting, SettingName, Problems);
	const UNorvaSettingChoice* Choice = ChoiceWithOptions(Setting);
	if (Choice == nullptr)
	{
		return;
	}
	float Largest = 0.0f;
	for (const FNorvaSettingOption& Option : Choice->Options)
	{
		const bool bHasRow = Sizes.ContainsByPredicate([&Option](const FNorvaSettingsSubtitleSize& Row) { return Row.Option == Option.Id; });
		if (!bHasRow)
		{
			NorvaSettingsCore::AddSetupWarning(Problems,
				FText::Format(LOCTEXT("SizeMissing", "{0}: the option {1} has no entry in the binding's Sizes, so it draws at the Medium size."),
					SettingName, FText::FromName(Option.Id)),
				LOCTEXT("SizeMissingFix", "Add an entry with the option's Id to Sizes."), Setting);
		}
		// Options without an entry count too, with whatever size FindSize gives them, because that
		// is the size they would be drawn at.
		Largest = FMath::Max(Largest, FindSize(Option.Id));
	}

	// Without a named default, the first option stands in. Index 0 exists because
	// ChoiceWithOptions has already turned away an empty list.
	const FName DefaultId = Choice->DefaultOption.IsNone() ? Choice->Options[0].Id : Choice->DefaultOption;
	const double DefaultPixels = double(FindSize(DefaultId)) * PixelsPerSizeAt1080p;
	// A size of 24 gives 30.72 pixels and warns, shown as 31; a size of 25 gives 32 and passes,
	// since the limit itself is allowed.
	if (DefaultPixels < MinimumDefaultPixels)
	{
		NorvaSettingsCore::AddSetupWarning(Problems,
			FText::Format(LOCTEXT("DefaultSmall",
							  "{0}: the default size measures about {1} pixels at 1080p (estimated with Roboto), under the 32 pixels players "
							  "should get without changing anything."),
				SettingName, WholeNumber(DefaultPixels)),
			LOCTEXT("DefaultSmallFix", "Give the default option a size of 25 or more in Sizes, or pick a larger default."), Setting);
	}
	const double LargestPixels = double(Largest) * PixelsPerSizeAt1080p;
	// A largest size of 35 gives 44.8 pixels and warns, while 36 gives 46.08 and passes.
	if (LargestPixels < MinimumLargestPixels)
	{
		NorvaSettingsCore::AddSetupWarning(Problems,
			FText::Format(LOCTEXT("LargestSmall",
							  "{0}: the largest size measures about {1} pixels at 1080p (estimated with Roboto), under the 46 pixels players "
							  "who need large subtitles should reach."),
				SettingName, WholeNumber(LargestPixels)),
			LOCTEXT("LargestSmallFix", "Give the largest option a size of 36 or more in Sizes."), Setting);
	}
}

FText UNorvaSettingSubtitleColorsBinding::GetTargetName() const
{
	return LOCTEXT("ColorsTarget", "Subtitle Colours");
}

TSubclassOf<UNorvaSetting> UNorvaSettingSubtitleColorsBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingChoice::StaticClass();
}

// The contrast of the pairs is checked before the kind of setting is looked at, so weak pairs are
// reported even if the setting is not a choice or has no options.
void UNorvaSettingSubtitleColorsBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	Super::ValidateSetup(Setting, SettingName, Problems);
	FNumberFormattingOptions OneDecimal = FNumberFormattingOptions::DefaultNoGrouping();
	OneDecimal.SetMinimumFractionalDigits(1).SetMaximumFractionalDigits(1);
	for (const FNorvaSettingsSubtitleColorPair& Pair : Pairs)
	{
		const double Ratio = NorvaSettings::GetContrastRatio(Pair.Text, Pair.Box);
		// The unrounded ratio is compared, while the message shows one decimal, so a ratio of 6.96
		// warns although it reads 7.0.
		if (Ratio < MinimumPairContrast)
		{
			NorvaSettingsCore::AddSetupWarning(Problems,
				FText::Format(LOCTEXT("PairLow",
								  "{0}: the colour pair {1} reaches {2}:1 between its letters and its box, under the 7:1 subtitles need to stay "
								  "readable over any scene."),
					SettingName, FText::FromName(Pair.Option), FText::AsNumber(Ratio, &OneDecimal)),
				LOCTEXT("PairLowFix", "Make the letters lighter or the box darker (or the other way round) until the pair reaches 7:1."),
				Setting);
		}
	}
	const UNorvaSettingChoice* Choice = ChoiceWithOptions(Setting);
	if (Choice == nullptr)
	{
		return;
	}
	// Goes from options to pairs only: a pair that matches no option is not reported here, though
	// its contrast was checked above.
	for (const FNorvaSettingOption& Option : Choice->Options)
	{
		if (!Pairs.ContainsByPredicate([&Option](const FNorvaSettingsSubtitleColorPair& Pair) { return Pair.Option == Option.Id; }))
		{
			NorvaSettingsCore::AddSetupWarning(Problems,
				FText::Format(LOCTEXT("PairMissing", "{0}: the option {1} has no entry in the binding's Pairs, so it draws white on black."),
					SettingName, FText::FromName(Option.Id)),
				LOCTEXT("PairMissingFix", "Add an entry with the option's Id to Pairs."), Setting);
		}
	}
}

FText UNorvaSettingSubtitleBackgroundBinding::GetTargetName() const
{
	return LOCTEXT("BackgroundTarget", "Subtitle Background");
}

TSubclassOf<UNorvaSetting> UNorvaSettingSubtitleBackgroundBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingSlider::StaticClass();
}

// Tells the player when the chosen opacity is below what the current colours need. Opacity is a
// fraction here and becomes a percentage only in the text.
void UNorvaSettingSubtitleBackgroundBinding::GetFacts(
	const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts)
{
	const UNorvaSetting* Setting = GetOwningSetting();
	double Opacity = 0.0;
	if (Setting == nullptr || !NorvaSettings::ParseNumberText(Value, Opacity))
	{
		return;
	}
	// The player's colours: the colours setting's value in the collection's first colours table; white on black without.
	FNorvaSettingsSubtitleStyle Look;
	FString PairId;
	const UNorvaSettingsCollection* Collection = Setting->GetTypedOuter<UNorvaSettingsCollection>();
	// Without a collection or a stored colours value, Look keeps its default colours and the check
	// still runs.
	if (Collection && Context.GetSettingValueByBinding(UNorvaSettingSubtitleColorsBinding::StaticClass(), PairId))
	{
		for (const UNorvaSetting* Other : Collection->GetAllSettings())
		{
			// A setting without a binding makes the cast return null and is passed over.
			if (const UNorvaSettingSubtitleColorsBinding* Colors = Cast<UNorvaSettingSubtitleColorsBinding>(Other->GetBinding()))
			{
				const FNorvaSettingsSubtitleColorPair Pair = Colors->FindPair(FName(PairId));
				Look.TextColor = Pair.Text;
				Look.BoxColor = Pair.Box;
				break;
			}
		}
	}
	const double Minimum = NorvaSettings::FindMinimumBoxOpacity(Look, 0.1);
	// The small margin keeps rounding in the stored text from raising the fact at the limit. With
	// a minimum of 0.75, an opacity of 0.75 adds nothing, while 0.7 adds "Below 75 %".
	if (Minimum > Opacity + 0.0001)
	{
		FNorvaSettingFact Fact;
		Fact.Style = ENorvaSettingFactStyle::Plain;
		Fact.Text = FText::Format(LOCTEXT("ShowsThrough", "Below {0} %, bright or dark scenes can show through the box; the letters keep their outline."),
			WholeNumber(Minimum * 100.0));
		InOutFacts.Add(Fact);
	}
}

FText UNorvaSettingSpeakerNamesBinding::GetTargetName() const
{
	return LOCTEXT("SpeakerNamesTarget", "Speaker Names");
}

TSubclassOf<UNorvaSetting> UNorvaSettingSpeakerNamesBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingToggle::StaticClass();
}

FText UNorvaSettingSubtitleFontBinding::GetTargetName() const
{
	return LOCTEXT("FontTarget", "Subtitle Font");
}

TSubclassOf<UNorvaSetting> UNorvaSettingSubtitleFontBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingChoice::StaticClass();
}

// Uses a plain cast rather than ChoiceWithOptions, so a choice with an empty list gets both
// warnings instead of being skipped.
void UNorvaSettingSubtitleFontBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	Super::ValidateSetup(Setting, SettingName, Problems);
	const UNorvaSettingChoice* Choice = Cast<UNorvaSettingChoice>(Setting);
	if (Choice == nullptr)
	{
		return;
	}
	// Only the absence of these two Ids is reported; further options pass without a message.
	for (const FName Id : {FName("Game"), FName("Plain")})
	{
		if (!HasOption(*Choice, Id))
		{
			NorvaSettingsCore::AddSetupWarning(Problems,
				FText::Format(LOCTEXT("FontOption", "{0}: the Subtitle Font binding knows the options Game and Plain, but the setting has no option {1}."),
					SettingName, FText::FromName(Id)),
				LOCTEXT("FontOptionFix", "Give the setting the options Game (the theme's Primary Font) and Plain (a plain font)."), Setting);
		}
	}
}

#undef LOCTEXT_NAMESPACE

// ---------------------------------------------------------------------------
// Subtitle language

#define LOCTEXT_NAMESPACE "NorvaSettingsLanguageBindings"

// Checks the kind of setting itself: another kind is an error because the binding cannot work with
// it, while a choice with its own list is only a warning because that list is still used.
void UNorvaSettingSubtitleLanguageBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	if (Setting == nullptr)
	{
		return;
	}
	if (const UNorvaSettingChoice* Choice = Cast<UNorvaSettingChoice>(Setting))
	{
		if (!Choice->bOptionsFromBinding)
		{
			NorvaSettingsCore::AddSetupWarning(Problems,
				FText::Format(LOCTEXT("SubtitleOptions",
								  "{0}: the Subtitle Language binding supplies the game's languages itself, but Options From Binding is not "
								  "ticked, so the listed options are used."),
					SettingName),
				LOCTEXT("SubtitleOptionsFix", "Tick Options From Binding."), Setting);
		}
		// Ends the check for every choice, ticked or not, so the error below is reached only by
		// other kinds.
		return;
	}
	NorvaSettingsCore::AddSetupError(Problems,
		FText::Format(LOCTEXT("SubtitleKind", "{0} is a {1}, but the Subtitle Language binding works with a Choice setting."), SettingName,
			Setting->GetKindName()),
		LOCTEXT("SubtitleKindFix", "Make the setting a Choice with Options From Binding ticked."), Setting);
}

// Only preloads the chosen culture and does not switch the game's language. The match-text option
// names no culture, so there is nothing to load for it.
void UNorvaSettingSubtitleLanguageBinding::ApplyValue(const FNorvaSettingContext& /*Context*/, const FString& Value)
{
	if (IsCulture(Value))
	{
		FNorvaSettingsCultures::PreloadCulture(Value);
	}
}

bool UNorvaSettingSubtitleLanguageBinding::GetDefaultValue(const FNorvaSettingContext& /*Context*/, FString& OutValue)
{
	OutValue = NorvaSettings::MatchTextOption.ToString();
	return true;
}

bool UNorvaSettingSubtitleLanguageBinding::IsSupported(const FNorvaSettingContext& Context)
{
	const UNorvaSetting* Setting = GetOwningSetting();
	// With a single culture there is no real choice, so the row needs at least two, as well as
	// something that uses the setting.
	return Setting && FNorvaSettingsCultures::GetAvailableCultures().Num() > 1 && Context.IsSettingInUse(Setting->Tag);
}

// The match-text option comes first and is listed even if no cultures are available, so the value
// from GetDefaultValue has an entry.
bool UNorvaSettingSubtitleLanguageBinding::GetOptions(const FNorvaSettingContext& /*Context*/, TArray<FNorvaSettingOption>& OutOptions)
{
	OutOptions.Add(NorvaSettings::MakeMatchTextOption());
	NorvaSettings::AppendCultureOptions(FNorvaSettingsCultures::GetAvailableCultures(), OutOptions);
	return true;
}

void UNorvaSettingSubtitleLanguageBinding::GetFacts(
	const FNorvaSettingContext& /*Context*/, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts)
{
	// The match-text option and an empty value name no culture to look up, so they get no glossary
	// fact.
	if (IsCulture(Value))
	{
		NorvaSettings::AddGlossaryFact(Value, InOutFacts);
	}
}

#undef LOCTEXT_NAMESPACE
