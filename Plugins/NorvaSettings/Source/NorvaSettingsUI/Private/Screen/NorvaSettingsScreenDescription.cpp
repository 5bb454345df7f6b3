// The settings screen's description of the focused setting or category:
// the row's facts, the preview, the estimated video memory of graphics
// categories and the cost of the current value, in their own widgets where
// the detail form has room for them and as text otherwise; and the
// automatic summaries category tiles show.

#include "Screen/NorvaSettingsScreen.h"

#include "CoreGlobals.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Description/NorvaSettingsCostBlock.h"
#include "Description/NorvaSettingsDescriptionPaint.h"
#include "Description/NorvaSettingsVideoMemoryMeter.h"
#include "HAL/PlatformTime.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Performance/NorvaSettingsCostTexts.h"
#include "Rows/NorvaSettingsRow.h"
#include "Screens/NorvaSettingsCoreUIArea.h"
#include "Subsystems/NorvaSettingsSubsystem.h"

// Each description is built in a fixed order: base text, facts, preview, video memory, then cost,
// and a later step adds to what the earlier ones left. Video memory goes to its own widget in the
// panel form and cost in the panel or band form; otherwise they become a fact or part of the text.
// While a category that shows video memory is described, the watch samples on a ticker and asks
// the screen to refresh its description, which reads the newest sample. Category summaries are
// separate and read straight from the player view.
#define LOCTEXT_NAMESPACE "NorvaSettingsScreen"

using EForm = ENorvaSettingsCoreUIDetailForm;
using ERole = ENorvaSettingsCoreUIColorRole;

namespace
{
constexpr float SampleSeconds = 1.0f;
// The longest a settling phase lasts: the first sample after this ends it even if usage is still
// moving.
constexpr double SettleSeconds = 10.0;

void Collapse(UWidget* Widget)
{
	if (Widget)
	{
		Widget->SetVisibility(ESlateVisibility::Collapsed);
	}
}
} // namespace

FNorvaSettingsVideoMemoryWatch::FNorvaSettingsVideoMemoryWatch()
	: Clock([]() { return FPlatformTime::Seconds(); })
{
}

// The ticker's lambda holds a raw pointer to this watch, so it must be removed before the watch
// goes away.
FNorvaSettingsVideoMemoryWatch::~FNorvaSettingsVideoMemoryWatch() { Stop(); }

// Calling this on a running watch only swaps the callback; the existing ticker picks up the new
// one on its next tick.
void FNorvaSettingsVideoMemoryWatch::Start(TFunction<void()> InOnSampled)
{
	OnSampled = MoveTemp(InOnSampled);
	if (IsRunning())
	{
		return;
	}
	// Sampling at once gives the caller a filled Reading straight away instead of after the first
	// tick, a second later.
	Sample();
	Ticker = FTSTicker::GetCoreTicker().AddTicker(TEXT("NorvaSettingsVideoMemoryWatch"), SampleSeconds,
		[this](float)
		{
			Sample();
			if (OnSampled)
			{
				// A copy: the callback may stop the watch, which clears OnSampled.
				TFunction<void()> Callback = OnSampled;
				Callback();
			}
			// Returning true keeps the ticker repeating.
			return true;
		});
}

// Without a ticker this only clears the callback. The last Reading and the settling state are
// kept.
void FNorvaSettingsVideoMemoryWatch::Stop()
{
	if (Ticker.IsValid())
	{
		FTSTicker::RemoveTicker(Ticker);
		Ticker.Reset();
	}
	OnSampled = nullptr;
}

void FNorvaSettingsVideoMemoryWatch::Sample()
{
	Reading = FNorvaSettingsVideoMemory::Get();
	const int64 Usage = Reading.Used;
	if (bSettling)
	{
		// Steady means within one percent of the previous sample: after 4000, a reading of 4030
		// differs by 30 against a tolerance of 40 and ends settling, while 4050 does not. A
		// LastUsage of -1 means there is nothing to compare with yet.
		const bool bSteady = LastUsage >= 0 && double(FMath::Abs(Usage - LastUsage)) <= 0.01 * double(FMath::Max<int64>(LastUsage, 1));
		if (bSteady || Clock() >= SettleDeadline)
		{
			bSettling = false;
		}
	}
	LastUsage = Usage;
}

// Does not start the watch. If it is stopped, the flag stays set until the next Start takes a
// sample.
void FNorvaSettingsVideoMemoryWatch::SettleAfterApply()
{
	bSettling = true;
	// Forgets usage from before the apply, so it takes two new samples to count as steady, unless
	// the deadline passes first.
	LastUsage = -1;
	SettleDeadline = Clock() + SettleSeconds;
}

void UNorvaSettingsScreen::DescribeItem(UNorvaSettingsCoreUIRow* Row, int32 CategoryIndex, FNorvaSettingsCoreUIItemDescription& OutDescription)
{
	Super::DescribeItem(Row, CategoryIndex, OutDescription);
	const UNorvaSettingsRow* SettingsRow = Cast<UNorvaSettingsRow>(Row);
	// Facts are left out when describing for a preview, as are video memory and cost further down.
	if (SettingsRow && !IsDescribingForPreview())
	{
		SettingsRow->CollectFacts(OutDescription.Facts);
	}
	const UNorvaSettingsSettingRow* SettingRow = Cast<UNorvaSettingsSettingRow>(Row);
	if (const UNorvaSetting* Setting = SettingRow ? SettingRow->GetShownSetting() : nullptr)
	{
		OutDescription.Preview = Setting->Preview;
	}
	// The setting's own preview wins; the category's is only the fallback.
	if (OutDescription.Preview.IsNull() && IsBound())
	{
		if (const FNorvaSettingsCategory* Category = FindCollectionCategory(CategoryIndex))
		{
			OutDescription.Preview = Category->Preview;
		}
	}
	// Leaving here also keeps a preview pass from starting or stopping the watch or changing the
	// meter and cost widgets.
	if (IsDescribingForPreview())
	{
		return;
	}
	DescribeVideoMemory(Row, CategoryIndex, OutDescription);
	DescribeCost(Row, OutDescription);
}

void UNorvaSettingsScreen::DescribeVideoMemory(const UNorvaSettingsCoreUIRow* Row, int32 CategoryIndex, FNorvaSettingsCoreUIItemDescription& OutDescription)
{
	UNorvaSettingsSubsystem* Settings = SettingsSubsystem.Get();
	FNorvaSettingsPlayerView* View = Settings ? Settings->GetPlayerView() : nullptr;
	const FNorvaSettingsCategory* Category = View ? FindCollectionCategory(CategoryIndex) : nullptr;
	// Without a row, or in a category that does not ask for the meter, sampling stops too, so no
	// ticks go on refreshing a description that does not use them.
	if (!Row || !Category || !Category->bShowVideoMemory)
	{
		VideoMemoryWatch.Stop();
		Collapse(VideoMemoryMeter);
		return;
	}
	// The watch's own callback refreshes the description, so a running watch is left alone here.
	if (!VideoMemoryWatch.IsRunning())
	{
		TWeakObjectPtr<UNorvaSettingsScreen> Weak(this);
		VideoMemoryWatch.Start(
			[Weak]()
			{
				if (UNorvaSettingsScreen* Screen = Weak.Get())
				{
					Screen->RefreshDescription();
				}
			});
	}
	const FNorvaSettingsVideoMemoryProjection Estimate = FNorvaSettingsVideoMemory::EstimateTexturePool(*View, VideoMemoryWatch.Reading);
	const FNorvaSettingsVideoMemoryMeter Meter = FNorvaSettingsVideoMemory::MakeMeter(VideoMemoryWatch.Reading, Estimate, VideoMemoryWatch.bSettling, GIsEditor);
	// An unknown reading hides the meter but leaves the watch running, so a later sample can still
	// bring it up.
	if (!Meter.bKnown)
	{
		Collapse(VideoMemoryMeter);
		return;
	}
	if (Traits.DetailForm == EForm::Panel && VideoMemoryMeter)
	{
		const FNorvaSettingsCoreUIThemeView Theme = GetThemeView();
		VideoMemoryMeter->SetMeter(Meter);
		VideoMemoryMeter->SetVisibility(ESlateVisibility::HitTestInvisible);
		NorvaSettingsUI::PadAboveInVerticalBox(VideoMemoryMeter, Theme.GetSizes().Space5 * Theme.DensityScale);
		return;
	}
	// The meter may still be showing from an earlier panel layout.
	Collapse(VideoMemoryMeter);
	if (Traits.bDetailFacts || OutDescription.Text.IsEmpty())
	{
		if (Meter.bOverBudget)
		{
			// Over budget, the fact goes first as a warning; within budget it is added last and
			// muted.
			OutDescription.Facts.Insert(NorvaSettingsUI::MakeFact(ENorvaSettingsCoreUIIcon::Warning, ERole::Warning, Meter.FactText, ERole::Text, true), 0);
		}
		else
		{
			OutDescription.Facts.Add(NorvaSettingsUI::MakeFact(ENorvaSettingsCoreUIIcon::None, ERole::TextMuted, Meter.FactText, ERole::TextMuted, false));
		}
	}
	else if (Meter.bOverBudget)
	{
		// Over budget, the warning replaces the description instead of following it. DescribeCost
		// runs afterwards and may still append the cost.
		OutDescription.Text = Meter.DetailText;
	}
	else
	{
		OutDescription.Text = FText::Format(LOCTEXT("DescriptionAndVideoMemory", "{0} {1}"), OutDescription.Text, Meter.FactText);
	}
}

void UNorvaSettingsScreen::DescribeCost(const UNorvaSettingsCoreUIRow* Row, FNorvaSettingsCoreUIItemDescription& OutDescription)
{
	const UNorvaSettingsSettingRow* SettingRow = Cast<UNorvaSettingsSettingRow>(Row);
	const TOptional<FNorvaSettingCostInfo> Cost = SettingRow ? SettingRow->GetCostInfo() : TOptional<FNorvaSettingCostInfo>();
	const FNorvaSettingsCoreUIThemeView Theme = GetThemeView();
	EForm Form = Traits.DetailForm;
	const FVector2D Size = GetAreaSize();
	// With no size on either axis the check is skipped and the band stays a band.
	if (Form == EForm::Band && Size.X > 0.0 && Size.Y > 0.0)
	{
		const FNorvaSettingsCoreUIArea Area = NorvaSettingsCoreUI::MakeArea(Size, Theme.GetSizes().MaxLayoutAspect, 0.f);
		// A band on a short or narrow area has no room for the cost line beside its title.
		if (Area.Height != ENorvaSettingsCoreUIHeightClass::Tall || Area.Width == ENorvaSettingsCoreUIWidthClass::Narrow
			|| Area.Width == ENorvaSettingsCoreUIWidthClass::Tiny)
		{
			Form = EForm::Strip;
		}
	}
	// Both cost widgets are set on every call, and the one that does not fit the form gets an
	// empty cost, so a change of form leaves no old value behind.
	if (CostBlock)
	{
		CostBlock->SetCost(Form == EForm::Panel ? Cost : TOptional<FNorvaSettingCostInfo>());
		NorvaSettingsUI::PadAboveInVerticalBox(CostBlock, Theme.GetSizes().Space4 * Theme.DensityScale);
	}
	if (CostBand)
	{
		CostBand->SetCost(Form == EForm::Band ? Cost : TOptional<FNorvaSettingCostInfo>());
	}
	// A form whose widget is missing does not count as shown, so the cost falls through to the
	// facts or text.
	const bool bShown = (Form == EForm::Panel && CostBlock) || (Form == EForm::Band && CostBand);
	if (!Cost.IsSet() || bShown)
	{
		return;
	}
	const FText CostText = NorvaSettings::MakeCostText(Cost.GetValue());
	if (Traits.bDetailFacts || OutDescription.Text.IsEmpty())
	{
		OutDescription.Facts.Add(NorvaSettingsUI::MakeFact(ENorvaSettingsCoreUIIcon::None, ERole::TextMuted, CostText, ERole::TextMuted, true));
	}
	else
	{
		OutDescription.Text = FText::Format(LOCTEXT("DescriptionAndCost", "{0} {1}"), OutDescription.Text, CostText);
	}
}

// Gives up to four values in the category's own order, skipping null, hidden and valueless
// settings, key bindings and actions. An unknown index or missing collection gives an empty list.
TArray<FText> UNorvaSettingsScreen::BuildCategorySummary(int32 CollectionIndex) const
{
	TArray<FText> Parts;
	UNorvaSettingsSubsystem* Settings = FindSettingsSubsystem();
	FNorvaSettingsPlayerView* View = Settings ? Settings->GetPlayerView() : nullptr;
	const UNorvaSettingsCollection* Collection = View ? View->GetCollection() : nullptr;
	if (!Collection || !Collection->Categories.IsValidIndex(CollectionIndex))
	{
		return Parts;
	}
	struct FPicked
	{
		const UNorvaSetting* Setting;
		FText Value;
	};
	TArray<FPicked> Picked;
	for (const UNorvaSetting* Setting : Collection->Categories[CollectionIndex].Settings)
	{
		if (Picked.Num() == 4)
		{
			break;
		}
		if (!Setting || !Setting->HasValue() || Setting->IsA<UNorvaSettingKeyMappings>() || Setting->IsA<UNorvaSettingKeyBinding>()
			|| Setting->IsA<UNorvaSettingAction>() || !View->IsSettingVisible(Setting))
		{
			continue;
		}
		Picked.Add({Setting, View->GetDisplayValue(Setting)});
	}
	// The class default toggle supplies the on and off words, so other settings that display the
	// same words get named as well.
	const UNorvaSettingToggle* Toggle = GetDefault<UNorvaSettingToggle>();
	const FString OnText = Toggle->GetValueDisplayText("true", {}).ToString();
	const FString OffText = Toggle->GetValueDisplayText("false", {}).ToString();
	for (const FPicked& Entry : Picked)
	{
		const FString Value = Entry.Value.ToString();
		int32 Same = 0;
		for (const FPicked& Other : Picked)
		{
			// The entry counts itself, so only a total above 1 means a shared value. With High,
			// High and Ultra, both High entries get their setting's name and Ultra stands alone.
			Same += Other.Value.ToString().Equals(Value, ESearchCase::IgnoreCase) ? 1 : 0;
		}
		// A bare "On" or a repeated "High" would not say which setting it is.
		const bool bNamed = Entry.Setting->IsA<UNorvaSettingToggle>() || Entry.Setting->IsA<UNorvaSettingSlider>() || Same > 1
			|| Value.Equals(OnText) || Value.Equals(OffText);
		Parts.Add(bNamed ? FText::Format(LOCTEXT("SummaryNamedValue", "{0} {1}"), View->GetDisplayName(Entry.Setting), Entry.Value) : Entry.Value);
	}
	return Parts;
}

// A covered screen stops sampling; the next description that shows video memory starts it again.
void UNorvaSettingsScreen::OnCovered()
{
	VideoMemoryWatch.Stop();
	Super::OnCovered();
}

#undef LOCTEXT_NAMESPACE
