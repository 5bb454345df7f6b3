/*
 * Builds the panel where the player picks layout, theme, density and showcase view, one stepper
 * row each. The rows start from the look subsystem's values, and a step comes back through
 * HandleRowChanged, which writes a new value to the subsystem and saves it; a new layout, theme or
 * density is also applied and announced. Steps on those three rows are recorded with the event
 * subsystem as theme calls. Without a look subsystem the rows are still built with default values,
 * but changing them does nothing.
 */
#include "Look/NorvaLabLookScreen.h"

#include "Blueprint/WidgetTree.h"
#include "Components/VerticalBox.h"
#include "Engine/LocalPlayer.h"
#include "Events/NorvaLabEventRecord.h"
#include "Events/NorvaLabEventSubsystem.h"
#include "Look/NorvaLabLookSubsystem.h"
#include "Menus/NorvaLabMenuRow.h"
#include "NorvaSettingsCoreUISettings.h"
#include "Templates/NorvaSettingsCoreUITemplate.h"
#include "Theme/NorvaSettingsCoreUIThemePresets.h"
#include "Theme/NorvaSettingsCoreUIThemeSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"
#include "Screens/NorvaSettingsCoreUILayouts.h"

#define LOCTEXT_NAMESPACE "NorvaLabLookScreen"

FText UNorvaLabLookScreen::GetPanelTitle() const { return LOCTEXT("Title", "Layout and Theme"); }

UWidget* UNorvaLabLookScreen::GetFocusTarget() const
{
	// Before the rows are built, or if the layout row could not be made, the base class chooses
	// the focus.
	return LayoutRow ? static_cast<UWidget*>(LayoutRow) : Super::GetFocusTarget();
}

UNorvaLabStepperRow* UNorvaLabLookScreen::AddRow(
	UVerticalBox* InContent, FName RowId, const FText& Label, const TArray<FName>& Ids, const TArray<FText>& Texts, FName Selected)
{
	UNorvaLabStepperRow* Row = CreateWidget<UNorvaLabStepperRow>(WidgetTree, UNorvaLabStepperRow::StaticClass(), RowId);
	if (!Row)
	{
		return nullptr;
	}
	Row->SetOwningPlayerIndex(OwningPlayerIndex);
	Row->SetOptions(RowId, Label, Ids, Texts, Selected);
	TWeakObjectPtr<UNorvaLabLookScreen> WeakThis(this);
	// Bound after SetOptions, so filling the row cannot reach HandleRowChanged. The weak pointer
	// covers a row that outlives the screen.
	Row->OnValueChangedNative.AddLambda([WeakThis](UNorvaSettingsCoreUIRow* Changed) {
		if (UNorvaLabLookScreen* Screen = WeakThis.Get())
		{
			Screen->HandleRowChanged(Changed);
		}
	});
	NorvaSettingsCoreUI::AddToVerticalBox(InContent, Row, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	return Row;
}

void UNorvaLabLookScreen::BuildPanelContent(UVerticalBox* InContent)
{
	UNorvaLabLookSubsystem* Look = UNorvaLabLookSubsystem::Get(GetOwningLocalPlayer());
	if (Look)
	{
		// The saved look must be in place before the rows read it, or they would start from
		// unloaded values.
		Look->EnsureLoaded();
	}

	const TArray<FName> LayoutIds = UNorvaSettingsCoreUISettings::GetLayoutOptions();
	TArray<FText> LayoutTexts;
	for (const FName Id : LayoutIds)
	{
		LayoutTexts.Add(NorvaSettingsCoreUI::GetLayoutDisplayName(Id));
	}
	const TArray<FName>& ThemeIds = NorvaSettingsCoreUI::GetBuiltInPresetIds();
	TArray<FText> ThemeTexts;
	for (const FName Id : ThemeIds)
	{
		ThemeTexts.Add(NorvaSettingsCoreUI::GetPresetDisplayName(Id));
	}
	// These ids must be names that GetDensityName returns and ParseDensity knows, since the
	// selection passes through both.
	const TArray<FName> DensityIds = {FName(TEXT("Auto")), FName(TEXT("Compact")), FName(TEXT("Standard")), FName(TEXT("Large"))};
	const TArray<FText> DensityTexts = {LOCTEXT("Auto", "Auto"), LOCTEXT("Compact", "Compact"), LOCTEXT("Standard", "Standard"), LOCTEXT("Large", "Large")};
	const TArray<FName> ViewIds = {FName(TEXT("On")), FName(TEXT("Off"))};
	const TArray<FText> ViewTexts = {LOCTEXT("On", "On"), LOCTEXT("Off", "Off")};

	// The Drawer, Ember and Auto fallbacks match the ones EnsureLoaded ends up with for an
	// unusable save.
	LayoutRow = AddRow(InContent, FName(TEXT("Layout")), LOCTEXT("Layout", "Layout"), LayoutIds, LayoutTexts,
		Look ? Look->Layout : FName(TEXT("Drawer")));
	ThemeRow = AddRow(InContent, FName(TEXT("Theme")), LOCTEXT("Theme", "Theme"), ThemeIds, ThemeTexts, Look ? Look->Theme : FName(TEXT("Ember")));
	DensityRow = AddRow(InContent, FName(TEXT("Density")), LOCTEXT("Density", "Density"), DensityIds, DensityTexts,
		Look ? UNorvaLabLookSubsystem::GetDensityName(Look->Density) : FName(TEXT("Auto")));
	ShowcaseViewRow = AddRow(InContent, FName(TEXT("ShowcaseView")), LOCTEXT("ShowcaseView", "Showcase View"), ViewIds, ViewTexts,
		!Look || Look->bShowcaseView ? FName(TEXT("On")) : FName(TEXT("Off")));

	// Up and Down stop at the ends rather than wrapping.
	TArray<UNorvaLabStepperRow*> Rows;
	// Rows that failed to create are left out, so the links below join neighbours that exist.
	for (UNorvaLabStepperRow* Row : {LayoutRow, ThemeRow, DensityRow, ShowcaseViewRow})
	{
		if (Row)
		{
			Rows.Add(Row);
		}
	}
	for (int32 Index = 0; Index < Rows.Num(); ++Index)
	{
		// With four rows, row 0 links Up to max(-1, 0) = 0 and row 3 links Down to min(4, 3) = 3,
		// so each end points at itself.
		Rows[Index]->SetNavigationRuleExplicit(EUINavigation::Up, Rows[FMath::Max(Index - 1, 0)]);
		Rows[Index]->SetNavigationRuleExplicit(EUINavigation::Down, Rows[FMath::Min(Index + 1, Rows.Num() - 1)]);
	}
}

void UNorvaLabLookScreen::HandleRowChanged(UNorvaSettingsCoreUIRow* Row)
{
	UNorvaLabLookSubsystem* Look = UNorvaLabLookSubsystem::Get(GetOwningLocalPlayer());
	UNorvaLabStepperRow* Stepper = Cast<UNorvaLabStepperRow>(Row);
	if (!Look || !Stepper)
	{
		return;
	}
	const FName Selected = Stepper->GetSelectedId();
	bool bChanged = false;
	if (Stepper == LayoutRow)
	{
		// Recorded before the checks, so a step that lands on the current value is recorded too.
		RecordThemeCall(TEXT("SetLayout"), TEXT("LayoutId"), ENorvaLabPinFamily::Name, Selected.ToString());
		if (NorvaSettingsCoreUI::IsKnownLayout(Selected) && Selected != Look->Layout)
		{
			Look->Layout = Selected;
			bChanged = true;
		}
	}
	else if (Stepper == ThemeRow)
	{
		RecordThemeCall(TEXT("SetTheme"), TEXT("NewTheme"), ENorvaLabPinFamily::Object, Selected.ToString());
		if (NorvaSettingsCoreUI::IsBuiltInPresetId(Selected) && Selected != Look->Theme)
		{
			Look->Theme = Selected;
			bChanged = true;
		}
	}
	else if (Stepper == DensityRow)
	{
		RecordThemeCall(TEXT("SetDensity"), TEXT("InDensity"), ENorvaLabPinFamily::Integer, Selected.ToString());
		// Unknown names parse to Auto, so no separate check is needed here.
		const ENorvaSettingsCoreUIDensity Parsed = UNorvaLabLookSubsystem::ParseDensity(Selected);
		if (Parsed != Look->Density)
		{
			Look->Density = Parsed;
			bChanged = true;
		}
	}
	else if (Stepper == ShowcaseViewRow)
	{
		// Only the setting showcase reads it: saved, but no theme change to announce.
		const bool bOn = Selected == FName(TEXT("On"));
		if (bOn != Look->bShowcaseView)
		{
			Look->bShowcaseView = bOn;
			Look->SaveLook();
		}
		return;
	}
	if (bChanged)
	{
		// Applied before the broadcast, so listeners find the new look already passed to the
		// framework. Without a real change none of this runs, which spares a new theme and a
		// write.
		Look->ApplyLook();
		Look->SaveLook();
		Look->OnLookChanged.Broadcast();
	}
}

// Describes one call on the theme subsystem as a record with a single input pin. It makes no such
// call itself: ApplyLook does that afterwards, if the value changed.
void UNorvaLabLookScreen::RecordThemeCall(FName FunctionName, FName PinName, ENorvaLabPinFamily PinFamily, const FString& Value) const
{
	const ULocalPlayer* Player = GetOwningLocalPlayer();
	UNorvaLabEventSubsystem* Events = UNorvaLabEventSubsystem::Get(Player);
	if (!Events)
	{
		return;
	}
	FNorvaLabEventRecord Record;
	Record.Owner = FName(TEXT("NorvaSettingsCoreUIThemeSubsystem"));
	Record.Member = FunctionName;
	Record.Kind = ENorvaLabCardKind::Call;
	// This reference points into Record.Pins, so adding another pin could leave it dangling.
	FNorvaLabPin& Pin = Record.Pins.AddDefaulted_GetRef();
	Pin.Name = PinName;
	Pin.Family = PinFamily;
	Pin.Value = Value;
	Pin.bInput = true;
	Record.PlayerIndex = Player ? Player->GetLocalPlayerIndex() : OwningPlayerIndex;
	Record.Count = 1;
	Record.Source = UNorvaSettingsCoreUIThemeSubsystem::Get();
	Events->RecordEvent(Record);
}

#undef LOCTEXT_NAMESPACE
