/*
 * Ties three HDR settings, the output switch, the paper white brightness and the peak brightness,
 * to UGameUserSettings. ReadValue turns the stored state into text; ApplyValue parses text back,
 * ignores what it cannot use, stores the rest and marks HDR work as pending. Brightness and peak
 * also set a renderer console variable beside the stored value. A peak is either "System" or a
 * whole number of nits, and the options, the parser and the reader have to agree on that form.
 */
#include "Bindings/NorvaSettingHDRBindings.h"

#include "GameFramework/GameUserSettings.h"
#include "HAL/IConsoleManager.h"
#include "Misc/StringUtils.h"
#include "Definitions/NorvaSetting.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Display/NorvaSettingsDisplay.h"
#include "Definitions/NorvaSettingsValueText.h"
#include "Math/NumericLimits.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsDisplayBindings"

namespace
{
// Bounds for a calibrated peak, both included. The option list and ParseCalibratedPeak share them,
// so a listed peak is never refused when it is applied.
constexpr int32 MinPeakNits = 100;
constexpr int32 MaxPeakNits = 10000;
// The output nits handed to the engine when the player picks System instead of a calibrated peak.
constexpr int32 SystemOutputNits = 1000;

bool IsPeakInRange(int64 Nits)
{
	return Nits >= MinPeakNits && Nits <= MaxPeakNits;
}

/** Sets the variable at the engine's Code layer when it exists; these two are the renderer's, not the framework's layer. */
void SetCodeVariable(const TCHAR* Name, const FString& Value)
{
	if (IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Name))
	{
		Variable->Set(Value, ECVF_SetByCode);
	}
}

// Leaves out digit grouping, so 1000 reads "1000 nits" and not "1,000 nits".
FText NitsText(int32 Nits)
{
	return FText::Format(NSLOCTEXT("NorvaSettingsHDRPeakBrightnessBinding", "Nits", "{0} nits"),
		FText::AsNumber(Nits, &FNumberFormattingOptions::DefaultNoGrouping()));
}

// Accepts a null setting and one without a binding, both giving false. The HDR output switch
// itself does not count, as it is the setting that points to the others.
bool IsHDRBrightnessOrPeakSetting(const UNorvaSetting* Setting)
{
	const UNorvaSettingBinding* Binding = Setting ? Setting->GetBinding() : nullptr;
	return Binding && (Binding->IsA<UNorvaSettingHDRBrightnessBinding>() || Binding->IsA<UNorvaSettingHDRPeakBrightnessBinding>());
}

/** "{0} is in {1}." or "{0} and {1} are in {2}.", naming the HDR settings of the first other category that holds any. */
void AddSettingsElsewhereFact(const UNorvaSetting& Owner, const UNorvaSettingsCollection& Collection, TArray<FNorvaSettingFact>& InOutFacts)
{
	const int32 OwnCategory = Collection.FindCategoryIndexOfSetting(&Owner);
	int32 OtherCategory = INDEX_NONE;
	TArray<FText> Names;
	for (const UNorvaSetting* Setting : Collection.GetAllSettings())
	{
		if (!IsHDRBrightnessOrPeakSetting(Setting))
		{
			continue;
		}
		const int32 Category = Collection.FindCategoryIndexOfSetting(Setting);
		// The first match outside the owner's category fixes OtherCategory, and later matches
		// count only if they share it. With brightness in category 2 and peak in category 3, only
		// brightness is named; the sentence has room for one category.
		if (Category == INDEX_NONE || Category == OwnCategory || (OtherCategory != INDEX_NONE && Category != OtherCategory))
		{
			continue;
		}
		OtherCategory = Category;
		Names.Add(Setting->GetDisplayNameOrTag());
	}
	if (Names.IsEmpty())
	{
		return;
	}
	// The index is valid here, because a name is added only after OtherCategory has been set.
	const FText CategoryName = Collection.Categories[OtherCategory].DisplayName;
	FNorvaSettingFact& Fact = InOutFacts.AddDefaulted_GetRef();
	Fact.Style = ENorvaSettingFactStyle::Plain;
	if (Names.Num() == 1)
	{
		Fact.Text = FText::Format(LOCTEXT("HDRSettingElsewhere", "{0} is in {1}."), Names[0], CategoryName);
		return;
	}
	const FString Separator = LOCTEXT("HDRNameSeparator", ", ").ToString();
	FString Leading;
	// Joins all names but the last, which the sentence places after "and": A, B and C give "A, B"
	// here and then "A, B and C are in ...".
	for (int32 Index = 0; Index + 1 < Names.Num(); ++Index)
	{
		Leading += (Index > 0 ? Separator : FString()) + Names[Index].ToString();
	}
	Fact.Text = FText::Format(LOCTEXT("HDRSettingsElsewhere", "{0} and {1} are in {2}."), FText::FromString(Leading), Names.Last(), CategoryName);
}
} // namespace

// ---------------------------------------------------------------------------
// HDR output

FText UNorvaSettingHDRBinding::GetTargetName() const
{
	return LOCTEXT("HDRTarget", "HDR Output");
}

TSubclassOf<UNorvaSetting> UNorvaSettingHDRBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingToggle::StaticClass();
}

bool UNorvaSettingHDRBinding::ReadValue(const FNorvaSettingContext&, FString& OutValue)
{
	const UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
	if (!Settings)
	{
		return false;
	}
	OutValue = Settings->IsHDREnabled() ? "true" : "false";
	return true;
}

void UNorvaSettingHDRBinding::ApplyValue(const FNorvaSettingContext&, const FString& Value)
{
	bool bOn = false;
	UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
	// Unreadable text changes nothing and marks no pending work, so a bad value cannot trigger a
	// display change.
	if (Settings && NorvaSettings::ParseBoolText(Value, bOn))
	{
		Settings->SetHDREnabled(bOn);
		MarkPendingWork(ENorvaSettingsGameUserSettingsWork::HDR);
	}
}

bool UNorvaSettingHDRBinding::IsSupported(const FNorvaSettingContext&)
{
	return NorvaSettings::IsHDRSupported();
}

void UNorvaSettingHDRBinding::GetFacts(const FNorvaSettingContext&, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts)
{
	bool bOn = false;
	const UNorvaSetting* Setting = GetOwningSetting();
	// The collection is found through the setting's outer chain. Without one there are no facts at
	// all, the display warning included.
	const UNorvaSettingsCollection* Collection = Setting ? Setting->GetTypedOuter<UNorvaSettingsCollection>() : nullptr;
	if (!Collection || !NorvaSettings::ParseBoolText(Value, bOn) || !bOn)
	{
		return;
	}
	if (NorvaSettings::IsHDROnNonHDRDisplay())
	{
		InOutFacts.Add({ENorvaSettingFactStyle::Warning,
			LOCTEXT("WindowOnSDRDisplay", "This display is not in HDR mode, so the game shows SDR on it.")});
	}
	AddSettingsElsewhereFact(*Setting, *Collection, InOutFacts);
}

// ---------------------------------------------------------------------------
// HDR brightness

FText UNorvaSettingHDRBrightnessBinding::GetTargetName() const
{
	return LOCTEXT("HDRBrightnessTarget", "HDR Brightness");
}

TSubclassOf<UNorvaSetting> UNorvaSettingHDRBrightnessBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingSlider::StaticClass();
}

bool UNorvaSettingHDRBrightnessBinding::ReadValue(const FNorvaSettingContext&, FString& OutValue)
{
	const UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
	if (!Settings)
	{
		return false;
	}
	OutValue = NorvaSettings::FormatNumber(Settings->GetHDRPaperWhiteNits(), 6);
	return true;
}

void UNorvaSettingHDRBrightnessBinding::ApplyValue(const FNorvaSettingContext&, const FString& Value)
{
	// Zero and negative values are refused; the negated comparison also catches NaN, which a plain
	// "Nits <= 0" would let through.
	double Nits = 0.0;
	UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
	// A paper white beyond float's range would be stored as infinity.
	if (!Settings || !NorvaSettings::ParseNumberText(Value, Nits) || !(Nits > 0.0) || Nits > double(TNumericLimits<float>::Max()))
	{
		return;
	}
	Settings->SetHDRPaperWhiteNits(float(Nits));
	// Gives the renderer the same float that was just stored, so the two do not drift apart.
	SetCodeVariable(TEXT("r.HDR.PaperWhite"), StringUtils::SanitizeFloat(float(Nits), 0));
	MarkPendingWork(ENorvaSettingsGameUserSettingsWork::HDR);
}

bool UNorvaSettingHDRBrightnessBinding::IsSupported(const FNorvaSettingContext&)
{
	return NorvaSettings::IsHDRSupported();
}

// ---------------------------------------------------------------------------
// HDR peak brightness

#undef LOCTEXT_NAMESPACE
#define LOCTEXT_NAMESPACE "NorvaSettingsHDRPeakBrightnessBinding"

// The default peaks rise without repeats and in steps of at most 20 %, such as 500 to 600, which
// is the shape ValidateSetup asks for.
UNorvaSettingHDRPeakBrightnessBinding::UNorvaSettingHDRPeakBrightnessBinding()
	: PeakNits{300, 350, 400, 450, 500, 600, 700, 800, 900, 1000, 1100, 1250, 1400, 1600, 1800, 2000, 2250, 2500, 2800, 3200, 3600, 4000,
		  4500, 5000, 6000}
{
}

FText UNorvaSettingHDRPeakBrightnessBinding::GetTargetName() const
{
	return LOCTEXT("Target", "HDR Peak Brightness");
}

TSubclassOf<UNorvaSetting> UNorvaSettingHDRPeakBrightnessBinding::GetRequiredSettingClass() const
{
	return UNorvaSettingChoice::StaticClass();
}

void UNorvaSettingHDRPeakBrightnessBinding::ValidateSetup(
	const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const
{
	ValidateScope(Setting, SettingName, Problems);
	// An empty list still leaves System to pick, so this is a warning, whereas a wrong order is an
	// error.
	if (PeakNits.IsEmpty())
	{
		NorvaSettingsCore::AddSetupProblem(Problems,
			FNorvaSettingsCoreSetupProblem(EMessageSeverity::Warning,
				FText::Format(LOCTEXT("NoPeaks", "{0} offers no peak besides System, so players cannot calibrate HDR."), SettingName),
				LOCTEXT("NoPeaksFix", "List peaks in Peak Nits, from about 300 to 6000 nits, each step 20 % or less."), Setting));
		return;
	}
	// Starts at 1 to compare each peak with the one before it. Equal neighbours fail too, and only
	// the first break is reported: 300, 500, 400 gives "400 after 500".
	for (int32 Index = 1; Index < PeakNits.Num(); ++Index)
	{
		if (PeakNits[Index] <= PeakNits[Index - 1])
		{
			NorvaSettingsCore::AddSetupProblem(Problems,
				FNorvaSettingsCoreSetupProblem(EMessageSeverity::Error,
					FText::Format(LOCTEXT("PeaksOutOfOrder",
									  "{0}: Peak Nits is not in rising order ({1} after {2}), so the calibration's steps jump back and forth."),
						SettingName, FText::AsNumber(PeakNits[Index]), FText::AsNumber(PeakNits[Index - 1])),
					LOCTEXT("PeaksOutOfOrderFix", "Sort Peak Nits from the lowest peak to the highest, without repeats."), Setting));
			return;
		}
	}
}

TOptional<int32> UNorvaSettingHDRPeakBrightnessBinding::ParseCalibratedPeak(const FString& Value)
{
	double Nits = 0.0;
	// Text with a decimal point is refused so that "450.5" is not cut down to 450. The range test
	// comes before the cast and keeps it within int32: "100" is accepted, "99" is not.
	if (Value.Contains(TEXT("."), ESearchCase::CaseSensitive) || !NorvaSettings::ParseNumberText(Value, Nits) || !(Nits >= MinPeakNits && Nits <= MaxPeakNits))
	{
		return {};
	}
	return int32(Nits);
}

bool UNorvaSettingHDRPeakBrightnessBinding::ReadValue(const FNorvaSettingContext&, FString& OutValue)
{
	const UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
	if (!Settings)
	{
		return false;
	}
	// The calibration flag decides, not the number: after System is applied the nits passed on are
	// 1000, which could otherwise be mistaken for a peak calibrated to 1000.
	OutValue = Settings->IsHDRCalibrationUsed() ? FString::FromInt(Settings->GetCurrentHDRDisplayNits()) : FString("System");
	return true;
}

void UNorvaSettingHDRPeakBrightnessBinding::ApplyValue(const FNorvaSettingContext&, const FString& Value)
{
	UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
	if (!Settings)
	{
		return;
	}
	const TOptional<int32> Calibrated = ParseCalibratedPeak(Value);
	// System and unusable text both leave Calibrated unset, so this test tells them apart. "
	// system " is accepted, while "99" or "450.5" returns before anything is changed.
	if (!Calibrated && !Value.TrimStartAndEnd().Equals(TEXT("System"), ESearchCase::IgnoreCase))
	{
		return;
	}
	Settings->SetHDRCalibrationUsed(Calibrated.IsSet());
	// Keeps HDR as it is; only the output nits change (at once while HDR is on, else for the next switch-on).
	Settings->EnableHDRDisplayOutput(Settings->IsHDREnabled(), Calibrated.Get(SystemOutputNits));
	// Follows the same choice as the calls above. "450" stores calibration on, passes 450 nits and
	// sets this to 1; "System" stores it off, passes 1000 and sets this to 0.
	SetCodeVariable(TEXT("r.HDR.Display.OverrideOSMaxLuminance"), Calibrated ? "1" : "0");
	MarkPendingWork(ENorvaSettingsGameUserSettingsWork::HDR);
}

bool UNorvaSettingHDRPeakBrightnessBinding::IsSupported(const FNorvaSettingContext&)
{
	return NorvaSettings::IsHDRSupported();
}

bool UNorvaSettingHDRPeakBrightnessBinding::GetOptions(const FNorvaSettingContext&, TArray<FNorvaSettingOption>& OutOptions)
{
	// System comes first and names the display's own peak when that is known.
	const TOptional<int32> DisplayPeak = NorvaSettings::GetDisplayMaxNits();
	OutOptions.Add({FName("System"),
		DisplayPeak ? FText::Format(LOCTEXT("SystemWithPeak", "System ({0})"), NitsText(*DisplayPeak)) : LOCTEXT("System", "System")});

	TArray<int32> Peaks;
	for (const int32 Nits : PeakNits)
	{
		// Drops peaks that ApplyValue would refuse, and AddUnique drops repeats, so a badly filled
		// list still gives options that work.
		if (IsPeakInRange(Nits))
		{
			Peaks.AddUnique(Nits);
		}
	}
	// A peak the player calibrated stays pickable after the designer's list changed.
	if (const UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings(); Settings && Settings->IsHDRCalibrationUsed())
	{
		const int32 Calibrated = Settings->GetCurrentHDRDisplayNits();
		if (IsPeakInRange(Calibrated))
		{
			Peaks.AddUnique(Calibrated);
		}
	}
	// Needed because the calibrated peak was added at the end: 300, 400 and a calibrated 350
	// become 300, 350, 400.
	Peaks.Sort();
	for (const int32 Nits : Peaks)
	{
		// The id is the plain number, the form that ParseCalibratedPeak reads and ReadValue
		// returns, so the current value can be matched to its option.
		OutOptions.Add({FName(FString::FromInt(Nits)), NitsText(Nits)});
	}
	return true;
}

void UNorvaSettingHDRPeakBrightnessBinding::GetFacts(const FNorvaSettingContext&, const FString&, TArray<FNorvaSettingFact>& InOutFacts)
{
	const FNorvaSettingsHDRDisplayInfo Info = NorvaSettings::GetHDRDisplayInfo();
	// An unknown display gets the benefit of the doubt and counts as showing HDR; a known one must
	// report it.
	const bool bInEffect = Info.bHDRAllowed && Info.bHDRSupported && Info.bHDREnabled && (!Info.bDisplayKnown || Info.bDisplayReportsHDR);
	const bool bPeakReported = Info.bDisplayKnown && Info.bDisplayReportsHDR && Info.DisplayPeakNits > 0.0f;
	// The hint appears for an unknown display, or for a known HDR display with a peak of 0. A
	// known display that is not in HDR mode gets none, since its peak does not matter then.
	if (bInEffect && !bPeakReported)
	{
		InOutFacts.Add({ENorvaSettingFactStyle::Info,
			LOCTEXT("NoReportedPeak", "Your display does not report its peak. Calibrate HDR to set it.")});
	}
}

#undef LOCTEXT_NAMESPACE
