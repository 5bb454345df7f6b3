/*
 * Shows a live test of the movement and camera sticks beside rows that edit their dead zones and
 * curve. Stick input arrives through a Slate input preprocessor, whose callback turns the raw
 * position and the stored shapes into readouts, dots and the curve marker. A refresh runs in a
 * fixed order: rows are built once, shapes are read from the player view, then the layout picks a
 * size tier, measures the labels and places the columns. The preprocessor is registered on first
 * show, paused while the screen is covered, and released on ending or destruction.
 */
#include "Calibration/NorvaSettingsStickTestScreen.h"

#include "Blueprint/WidgetTree.h"
#include "Calibration/NorvaSettingsCalibrationLayout.h"
#include "Calibration/NorvaSettingsStickTestInputProcessor.h"
#include "Calibration/NorvaSettingsStickViews.h"
#include "Components/GridSlot.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/OverlaySlot.h"
#include "Components/Panels.h"
#include "Components/SizeBox.h"
#include "Components/Spacer.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBoxSlot.h"
#include "Controls/NorvaSettingsControlTypes.h"
#include "Definitions/NorvaSettingsValueText.h"
#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "Icons/NorvaSettingsCoreUIIcon.h"
#include "Input/NorvaSettingsHoldOrToggle.h"
#include "Input/NorvaSettingsModifierSettingReader.h"
#include "Misc/StringUtils.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Rows/NorvaSettingsRowClasses.h"
#include "Rows/NorvaSettingsRow.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "Theme/NorvaSettingsCoreUITheme.h"
#include "Widgets/NorvaSettingsCoreUIBackdrop.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIPromptBar.h"
#include "Widgets/NorvaSettingsCoreUIRegion.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsStickTestScreen"

using namespace NorvaSettingsUI::CalibrationLayout;

namespace
{
// The order here is also the order of the rows: CollectSettings walks this array, so the movement
// settings come before the camera settings.
const ENorvaSettingsStickJob Jobs[] = {ENorvaSettingsStickJob::Movement, ENorvaSettingsStickJob::Camera};

// Gives null when there is no subsystem, no modifier reader or no entry for the job, so callers
// need one check. A non-null result also proves that Settings was not null, which
// IsJobOnRightStick relies on.
const FNorvaSettingsStickEntry* FindEntry(const UNorvaSettingsSubsystem* Settings, ENorvaSettingsStickJob Job)
{
	const FNorvaSettingsModifierSettingReader* Reader = Settings ? Settings->GetModifierSettingReader() : nullptr;
	return Reader ? Reader->FindStickEntry(Job) : nullptr;
}

// ArrangeViews measures this same format with 100 in both places to reserve the column width, so a
// change to the wording changes the layout as well.
FText ReadoutText(const FText& Stick, const FText& Game)
{
	return FText::Format(LOCTEXT("Readout", "Stick {0} %\nGame {1} %"), Stick, Game);
}

// Reads the slot's padding back before writing it, so the left, right and bottom values set when
// the tree was built survive. A null widget, or one that does not sit in a vertical box, is left
// alone.
void SetTopPadding(UWidget* Widget, float Top)
{
	if (UVerticalBoxSlot* BoxSlot = Widget ? Cast<UVerticalBoxSlot>(Widget->Slot) : nullptr)
	{
		FMargin Padding = BoxSlot->Padding;
		Padding.Top = Top;
		BoxSlot->SetPadding(Padding);
	}
}
} // namespace

namespace NorvaSettingsUI
{
// Each way to fail gives false: an unset tag, an unknown setting, a value that can't be read, or
// text that does not parse as a bool. For the invert flags this means a stick is drawn as not
// inverted unless the setting clearly says otherwise.
bool ReadBoolValue(const FNorvaSettingsPlayerView& View, const FGameplayTag& SettingTag)
{
	if (!SettingTag.IsValid())
	{
		return false;
	}
	const UNorvaSetting* Setting = View.FindSetting(SettingTag);
	FString Text;
	bool bValue = false;
	return Setting && View.GetValue(Setting, Text) && NorvaSettings::ParseBoolText(Text, bValue) && bValue;
}

float MeasureTextWidth(const FText& Text, const FSlateFontInfo& Font) { return NorvaSettingsCoreUI::MeasureTextWidth(Text, Font); }
} // namespace NorvaSettingsUI

UNorvaSettingsStickTestScreen::UNorvaSettingsStickTestScreen() = default;

// Turns a deflection into a whole percent, padded on the left to three characters, so 0.07 gives
// two spaces and a 7, and 1.0 gives 100. Values outside 0 to 1 are clamped first.
FText UNorvaSettingsStickTestScreen::FormatStickPercent(double X)
{
	// The test is written as "at least 0" so that NaN fails it and becomes 0 along with the
	// negatives; a plain clamp gives no such promise.
	const double Clamped = X >= 0.0 ? FMath::Min(X, 1.0) : 0.0;
	// Rounds to the nearest percent with halves going up. For 0.125 the steps are 25.5, rounded to
	// 26, halved to 13. For 0.124 they are 25.3, 25 and 12.5, which the floor brings down to 12.
	const int32 Percent = int32(FMath::FloorToDouble(FMath::RoundToDouble(200.0 * Clamped + 0.5) / 2.0));
	FString Text = FText::AsNumber(Percent).ToString();
	// Counted in characters: a culture's digits may take more than one byte each.
	for (size_t Count = StringUtils::CodePointCount(*Text); Count < 3; ++Count)
	{
		Text = FString(TEXT(" ")) + Text;
	}
	return FText::FromString(Text);
}

// The fixed-width font works together with the padding in FormatStickPercent: three characters of
// equal width keep the numbers from jumping sideways while the stick moves. The size follows the
// caption style and the density, and never drops below 1.
FSlateFontInfo UNorvaSettingsStickTestScreen::MakeReadoutFont(const FNorvaSettingsCoreUIThemeView& View)
{
	const float Size = FMath::Max(View.GetTextStyle(ENorvaSettingsCoreUITextRole::Caption).Size * View.DensityScale, 1.f);
	if (const UFont* Mono = View.Theme ? View.Theme->MonoFont : nullptr)
	{
		return FSlateFontInfo(Mono, Size);
	}
	return FSlateFontInfo(nullptr, Size, FName("Mono"));
}

// Tree ---------------------------------------------------------------------------

void UNorvaSettingsStickTestScreen::BuildDefaultWidgetTree()
{
	using namespace NorvaSettingsCoreUI;
	const FNorvaSettingsCalibrationFrame Frame = BuildFullScreenFrame("Sticks");
	Backdrop = Frame.Backdrop;
	Region = Frame.Region;
	ContentFrame = Frame.Content;
	UVerticalBox* Layout = Frame.Layout;

	ColumnBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("SticksColumn"));
	AddToVerticalBox(Layout, ColumnBox, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Center, VAlign_Fill);
	PromptBar = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIPromptBar>(UNorvaSettingsCoreUIPromptBar::StaticClass(), FName("PromptBar"));
	AddToVerticalBox(Layout, PromptBar, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Bottom);

	UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("SticksColumnBox"));
	ColumnBox->SetContent(Column);
	BuildHeader(Column);
	// RemoveChild succeeds only if the tip really is a direct child of this column, so a tip
	// placed elsewhere stays where it is and gets no icon. The tip must leave its old slot before
	// it can be added to the new line.
	if (TipText && Column->RemoveChild(TipText))
	{
		// The tip, last in the header, gets a warning icon before it: the tip line takes its place.
		UHorizontalBox* TipLine = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName("TipLine"));
		AddToVerticalBox(Column, TipLine, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
		TipIcon = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIIcon>(UNorvaSettingsCoreUIIcon::StaticClass(), FName("TipIcon"));
		TipIcon->SetIcon(ENorvaSettingsCoreUIIcon::Warning);
		TipIcon->SetColorRole(ENorvaSettingsCoreUIColorRole::Warning);
		// Starts hidden until the first layout decides. The icon's visibility doubles as the
		// marker of the no-controller state that HandleStickInput checks, so nothing else should
		// show or hide it.
		TipIcon->SetVisibility(ESlateVisibility::Collapsed);
		AddToHorizontalBox(TipLine, TipIcon, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
		AddToHorizontalBox(TipLine, TipText, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Center);
	}

	Body = WidgetTree->ConstructWidget<UGridPanel>(UGridPanel::StaticClass(), FName("SticksBody"));
	AddToVerticalBox(Column, Body, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Fill);
	ViewStrip = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName("SticksViews"));
	Body->AddChildToGrid(ViewStrip, 0, 0);
	RowScroll = WidgetTree->ConstructWidget<UScrollBox>(UScrollBox::StaticClass(), FName("SticksRowScroll"));
	// These are the grid cells of the tall layout, with the rows below the views. ApplyLayout
	// moves the scroll box to row 0, column 1 when the screen is compact.
	Body->AddChildToGrid(RowScroll, 1, 0);
	RowList = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("RowList"));
	RowScroll->AddChild(RowList);

	MovementView = WidgetTree->ConstructWidget<UNorvaSettingsStickView>(UNorvaSettingsStickView::StaticClass(), FName("MovementView"));
	CameraView = WidgetTree->ConstructWidget<UNorvaSettingsStickView>(UNorvaSettingsStickView::StaticClass(), FName("CameraView"));
	CurveView = WidgetTree->ConstructWidget<UNorvaSettingsCurveView>(UNorvaSettingsCurveView::StaticClass(), FName("CurveView"));
	// The two locals are reused for each column and copied into the members straight after each
	// call, before the next call overwrites them.
	UTextBlock* Label = nullptr;
	UTextBlock* Under = nullptr;
	AddViewColumn(MovementView, FName("MovementLabel"), Label, FName("MovementReadout"), Under, false);
	MovementLabel = Label;
	MovementReadout = Under;
	AddViewColumn(CameraView, FName("CameraLabel"), Label, FName("CameraReadout"), Under, false);
	CameraLabel = Label;
	CameraReadout = Under;
	AddViewColumn(CurveView, FName("CurveLabel"), Label, FName("CurveCaption"), Under, true);
	CurveLabel = Label;
	CurveCaption = Under;
}

// Appends one column of heading, view and text underneath. The strip ends up as column, spacer,
// column, spacer, column, and ArrangeViews counts on that alternation when it decides which
// spacers to show. A caption underneath is themed text and centred; a readout is a plain text
// block, aligned right so that its digits line up.
void UNorvaSettingsStickTestScreen::AddViewColumn(
	UWidget* View, const FName& LabelName, UTextBlock*& OutLabel, const FName& UnderName, UTextBlock*& OutUnder, bool bUnderIsCaption)
{
	using namespace NorvaSettingsCoreUI;
	// The spacer goes in front of each column but the first, so the strip neither starts nor ends
	// with one. Its size is left to ArrangeViews, which knows the free width.
	if (ViewStrip->GetChildrenCount() > 0)
	{
		AddToHorizontalBox(ViewStrip, WidgetTree->ConstructWidget<USpacer>(USpacer::StaticClass()), FMargin(0.f), ESlateSizeRule::Automatic,
			HAlign_Fill, VAlign_Top);
	}
	UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
	AddToHorizontalBox(ViewStrip, Column, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Top);
	UNorvaSettingsCoreUIText* Heading = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), LabelName);
	Heading->SetJustification(ETextJustify::Center);
	UTextBlock* UnderText = nullptr;
	if (bUnderIsCaption)
	{
		UnderText = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), UnderName);
		UnderText->SetJustification(ETextJustify::Center);
	}
	else
	{
		UnderText = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), UnderName);
		UnderText->SetJustification(ETextJustify::Right);
	}
	for (UWidget* Child : {static_cast<UWidget*>(Heading), View, static_cast<UWidget*>(UnderText)})
	{
		AddToVerticalBox(Column, Child, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Center, VAlign_Fill);
	}
	OutLabel = Heading;
	OutUnder = UnderText;
}

// Hooks --------------------------------------------------------------------------

FNavigationReply UNorvaSettingsStickTestScreen::NativeOnNavigation(
	const FGeometry& /*MyGeometry*/, const FNavigationEvent& InNavigationEvent, const FNavigationReply& /*InDefaultReply*/)
{
	switch (InNavigationEvent.GetNavigationType())
	{
	case EUINavigation::Left: StepValue(-1); break;
	case EUINavigation::Right: StepValue(1); break;
	case EUINavigation::Up: MoveFocus(-1); break;
	case EUINavigation::Down: MoveFocus(1); break;
	default: break;
	}
	// Focus never leaves the screen by navigation.
	return FNavigationReply::Stop();
}

void UNorvaSettingsStickTestScreen::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	for (UTextBlock* Text : {MovementLabel.Get(), CameraLabel.Get(), CurveLabel.Get(), CurveCaption.Get()})
	{
		NorvaSettingsCoreUI::StyleText(Text, View, ENorvaSettingsCoreUITextRole::Caption, ENorvaSettingsCoreUIColorRole::TextMuted, 1.f);
	}
	for (UTextBlock* Text : {MovementReadout.Get(), CameraReadout.Get()})
	{
		if (Text)
		{
			NorvaSettingsCoreUI::StyleText(Text, View, ENorvaSettingsCoreUITextRole::Caption, ENorvaSettingsCoreUIColorRole::Text, 1.f);
			// Must follow StyleText, so that the fixed-width font is the one that remains on the
			// readout instead of the caption font.
			Text->SetFont(MakeReadoutFont(View));
		}
	}
	Super::ApplyTheme(View);
}

UWidget* UNorvaSettingsStickTestScreen::GetFocusTarget() const
{
	// Before the rows are built, or if the focused slot is empty, the base class chooses the
	// target.
	if (Rows.IsValidIndex(FocusedIndex) && Rows[FocusedIndex])
	{
		return Rows[FocusedIndex];
	}
	return Super::GetFocusTarget();
}

void UNorvaSettingsStickTestScreen::OnShown()
{
	Super::OnShown();
	if (InputProcessor)
	{
		InputProcessor->bActive = true;
	}
}

void UNorvaSettingsStickTestScreen::OnCovered()
{
	Super::OnCovered();
	if (InputProcessor)
	{
		// The processor stays registered while another screen is on top and is merely switched
		// off, so OnShown can resume with a single flag.
		InputProcessor->bActive = false;
	}
}

// Lists the dead zone, outer dead zone and curve of each stick, in that order, leaving out unset
// tags and settings that are unknown or not visible. If both jobs share a tag, the setting is
// listed once, at its first place, so it gets one row.
void UNorvaSettingsStickTestScreen::CollectSettings(const FNorvaSettingsPlayerView& View, TArray<UNorvaSetting*>& OutSettings)
{
	const UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(GetOwningLocalPlayer());
	if (!Settings || !Settings->GetModifierSettingReader())
	{
		return;
	}
	for (const ENorvaSettingsStickJob Job : Jobs)
	{
		const FNorvaSettingsStickEntry* Entry = FindEntry(Settings, Job);
		if (!Entry)
		{
			continue;
		}
		for (const FGameplayTag& Tag : {Entry->DeadZoneTag, Entry->OuterDeadZoneTag, Entry->CurveTag})
		{
			UNorvaSetting* Setting = Tag.IsValid() ? View.FindSetting(Tag) : nullptr;
			if (Setting && View.IsSettingVisible(Setting) && !OutSettings.Contains(Setting))
			{
				OutSettings.Add(Setting);
			}
		}
	}
}

// Looks the setting up in the calibrated list, because a row's index need not match it: BuildRows
// skips a setting whose row can't be made. With settings A, B, C and no row for B, row 1 shows C
// and the answer is 2.
int32 UNorvaSettingsStickTestScreen::GetActiveIndex() const
{
	const UNorvaSettingsSettingRow* FocusedRow = Rows.IsValidIndex(FocusedIndex) ? Rows[FocusedIndex].Get() : nullptr;
	return FocusedRow ? GetCalibratedSettings().Find(FocusedRow->GetShownSetting()) : INDEX_NONE;
}

// The order matters. Rows must exist before the layout, since ArrangeViews shows the curve only if
// a row edits it, and the shapes must be read before the readouts use them. BuildRows does nothing
// once it has run, so later refreshes just update the rows.
void UNorvaSettingsStickTestScreen::OnRefresh()
{
	BuildRows();
	for (UNorvaSettingsSettingRow* Row : Rows)
	{
		if (Row)
		{
			Row->Refresh();
		}
	}
	RefreshStickSettings();
	LayoutForArea(GetArea(), GetThemeView());
}

void UNorvaSettingsStickTestScreen::OnShownFirst()
{
	UNorvaSettingsSubsystem* Settings = GetPlayerSettings();
	if (!InputProcessor)
	{
		InputProcessor = MakeShared<FNorvaSettingsStickTestInputProcessor>();
		// The player index can be negative when there is no player to ask; the processor then
		// listens as user 0.
		InputProcessor->UserIndex = FMath::Max(GetPlayerIndex(), 0);
		InputProcessor->PlayerSettings = Settings;
		// Slate shares ownership of the processor, so the callback must not assume that the screen
		// still exists. The weak pointer turns a late call into nothing instead of a call on a
		// dead object.
		TWeakObjectPtr<UNorvaSettingsStickTestScreen> WeakThis(this);
		InputProcessor->OnStickInput = [WeakThis]() {
			if (UNorvaSettingsStickTestScreen* Alive = WeakThis.Get())
			{
				Alive->HandleStickInput();
			}
		};
	}
	if (!InputProcessor->bRegistered && FSlateApplication::IsInitialized())
	{
		InputProcessor->bRegistered = FSlateApplication::Get().RegisterInputPreProcessor(
			InputProcessor, FInputPreprocessorRegistrationKey(EInputPreProcessorType::PreGame, 0));
	}
	// Set from the real state instead of plain true, because another screen may already lie on top
	// of this one.
	InputProcessor->bActive = IsTopScreen();
	if (Settings && !bAvailabilityBound)
	{
		Settings->OnSettingsAvailabilityChanged.AddUniqueDynamic(this, &UNorvaSettingsStickTestScreen::HandleAvailabilityChanged);
		bAvailabilityBound = true;
	}
	RefreshCalibration();
}

// Can be called more than once: OnEnding runs it, and BeginDestroy runs it again as a fallback,
// finding the pointer already empty. The active flag goes off first, and Slate is asked to
// unregister only while it still exists, which matters during engine shutdown.
void UNorvaSettingsStickTestScreen::ReleaseInputProcessor()
{
	if (InputProcessor)
	{
		InputProcessor->bActive = false;
		if (InputProcessor->bRegistered && FSlateApplication::IsInitialized())
		{
			FSlateApplication::Get().UnregisterInputPreProcessor(InputProcessor);
		}
		InputProcessor->bRegistered = false;
		InputProcessor.Reset();
	}
}

void UNorvaSettingsStickTestScreen::BeginDestroy()
{
	// A screen that goes without ending its calibration must not leave Slate a processor that still swallows the sticks.
	ReleaseInputProcessor();
	Super::BeginDestroy();
}

void UNorvaSettingsStickTestScreen::OnEnding()
{
	ReleaseInputProcessor();
	if (UNorvaSettingsSubsystem* Settings = GetPlayerSettings())
	{
		Settings->OnSettingsAvailabilityChanged.RemoveDynamic(this, &UNorvaSettingsStickTestScreen::HandleAvailabilityChanged);
	}
	// Cleared together with the binding and the processor, so that a later OnShownFirst binds and
	// registers anew.
	bAvailabilityBound = false;
}

FText UNorvaSettingsStickTestScreen::GetTitleText() const { return LOCTEXT("Title", "Test Sticks"); }

FText UNorvaSettingsStickTestScreen::GetInstructionText() const
{
	return LOCTEXT("Instruction", "Move each stick. The ring is where the stick is; the dot is what the game gets.");
}

FText UNorvaSettingsStickTestScreen::GetTipText() const
{
	return IsLive() ? LOCTEXT("Tip", "Let go of both sticks: if a dot leaves the centre, raise that stick's Dead Zone.")
					: LOCTEXT("NoController", "No controller. Connect one to see the sticks.");
}

// Events -------------------------------------------------------------------------

void UNorvaSettingsStickTestScreen::HandleAvailabilityChanged()
{
	if (InputProcessor && !NorvaSettings::HasControllerForPlayer(GetOwningLocalPlayer()))
	{
		// IsLive also counts input seen earlier, so without this reset an unplugged controller
		// would still pass as live, with the readouts frozen at the last position. It has to
		// happen before the refresh below, which reads these values.
		InputProcessor->LeftStick = FVector2D::ZeroVector;
		InputProcessor->RightStick = FVector2D::ZeroVector;
		InputProcessor->bHasInput = false;
	}
	RefreshCalibration();
}

void UNorvaSettingsStickTestScreen::HandleStickInput()
{
	// While the no-controller state shows, the first stick event swaps the tip and reveals the readouts.
	if (TipIcon && TipIcon->GetVisibility() != ESlateVisibility::Collapsed)
	{
		RefreshCalibration();
		return;
	}
	// The usual path while a stick moves: only numbers and drawings change, so no row is refreshed
	// and no layout is run.
	RefreshReadouts();
}

void UNorvaSettingsStickTestScreen::HandleRowFocused(UNorvaSettingsCoreUIRow* FocusedRow)
{
	// Up and Down already moved the index, refreshed and spoke; only a row focused another way (the pointer) is news.
	const int32 Index = Rows.IndexOfByKey(FocusedRow);
	if (Index != INDEX_NONE && Index != FocusedIndex)
	{
		FocusedIndex = Index;
		RefreshCalibration();
		NarrateFocus();
	}
}

// Moves the focus by Delta rows, wrapping at both ends, and does nothing without rows. The index
// is changed before the focus itself moves, so the HandleRowFocused call that may follow finds
// nothing new and the row is not narrated twice.
void UNorvaSettingsStickTestScreen::MoveFocus(int32 Delta)
{
	const int32 Count = Rows.Num();
	if (Count == 0)
	{
		return;
	}
	// Count is added because the remainder of a negative number is negative in C++. With 5 rows,
	// going up from row 0 gives -1 + 5 + 0 = 4, the last row; going down from row 4 gives 1 + 5 +
	// 4 = 10, which wraps to 0.
	FocusedIndex = ((Delta % Count) + Count + FocusedIndex) % Count;
	if (RowScroll && Rows[FocusedIndex])
	{
		RowScroll->ScrollWidgetIntoView(Rows[FocusedIndex], false);
	}
	// A covered screen still updates its index but must not pull the focus away from the screen
	// above it.
	if (IsTopScreen())
	{
		FocusDesiredTarget();
	}
	RefreshCalibration();
	PlayThemeSound(ENorvaSettingsCoreUISoundRole::Navigate);
	NarrateFocus();
}

// Rows and values ----------------------------------------------------------------

void UNorvaSettingsStickTestScreen::BuildRows()
{
	UNorvaSettingsSubsystem* Settings = GetPlayerSettings();
	// The flag is set only after these checks pass, so a call that comes before the list or the
	// subsystem exists leaves the work for the next refresh. After that the set of rows is fixed.
	if (bRowsBuilt || !RowList || !Settings || !WidgetTree)
	{
		return;
	}
	bRowsBuilt = true;
	TArray<FNorvaSettingsRowClassLayer> Layers;
	NorvaSettingsUI::AddProjectRowClasses(Layers);
	NorvaSettingsUI::AddBuiltInRowClasses(Layers);
	for (UNorvaSetting* Setting : GetCalibratedSettings())
	{
		UClass* RowClass = Setting ? NorvaSettingsUI::ResolveRowClass(Layers, Setting->GetClass(), UNorvaSettingsSettingRow::StaticClass()) : nullptr;
		UNorvaSettingsSettingRow* Row = RowClass ? CreateWidget<UNorvaSettingsSettingRow>(this, RowClass) : nullptr;
		if (!Row)
		{
			continue;
		}
		Row->SetShownSetting(Setting);
		// Live: values go through the live path and wait for Done or Cancel; navigation stays with the screen.
		FNorvaSettingsRowContext Context;
		Context.PlayerSettings = Settings;
		Context.PlayerIndex = GetPlayerIndex();
		Context.bEditLive = true;
		Context.bApplyLive = false;
		Row->InitRow(Context);
		Row->OnRowFocusedNative.AddUObject(this, &UNorvaSettingsStickTestScreen::HandleRowFocused);
		RowList->AddChild(Row);
		Rows.Add(Row);
	}
	LayoutForArea(GetArea(), GetThemeView());
}

// Either sign is enough: a controller reported for the player, or stick input already seen by the
// processor. The second covers a device that sends input without being reported.
bool UNorvaSettingsStickTestScreen::IsLive() const
{
	return NorvaSettings::HasControllerForPlayer(GetOwningLocalPlayer()) || (InputProcessor && InputProcessor->bHasInput);
}

void UNorvaSettingsStickTestScreen::RefreshStickSettings()
{
	const UNorvaSettingsSubsystem* Settings = GetPlayerSettings();
	const FNorvaSettingsPlayerView* View = Settings ? Settings->GetPlayerView() : nullptr;
	if (!View)
	{
		return;
	}
	const bool bLive = IsLive();
	for (const ENorvaSettingsStickJob Job : Jobs)
	{
		const FNorvaSettingsStickEntry* Entry = FindEntry(Settings, Job);
		// A reference, so the assignment below stores the shape in the member that RefreshReadouts
		// and the curve use later. A job without an entry gets a default shape, not the one left
		// from before.
		FNorvaSettingsStickShape& Shape = Job == ENorvaSettingsStickJob::Movement ? MovementShape : CameraShape;
		UNorvaSettingsStickView* StickView = Job == ENorvaSettingsStickJob::Movement ? MovementView : CameraView;
		Shape = Entry ? View->GetStickShape(Entry->DeadZoneTag, Entry->OuterDeadZoneTag, Entry->CurveTag) : FNorvaSettingsStickShape();
		const bool bInvertX = Entry && NorvaSettingsUI::ReadBoolValue(*View, Entry->InvertXTag);
		const bool bInvertY = Entry && NorvaSettingsUI::ReadBoolValue(*View, Entry->InvertYTag);
		if (StickView)
		{
			StickView->SetStickSettings(Shape, bInvertX, bInvertY);
			StickView->SetLive(bLive);
		}
	}
	if (CurveView)
	{
		// The curve belongs to the camera stick alone; the movement shape is seen only in its own
		// view and readout.
		CurveView->Shape = CameraShape;
		CurveView->Redraw();
	}
	// The labels follow in the layout that comes after every refresh.
	RefreshReadouts();
}

// Decides both the label and which raw stick RefreshReadouts reads, so the two can't disagree. It
// prefers the key the player has mapped now, then the entry's own flag; with no entry, the camera
// counts as right and movement as left.
bool UNorvaSettingsStickTestScreen::IsJobOnRightStick(ENorvaSettingsStickJob Job) const
{
	const UNorvaSettingsSubsystem* Settings = GetPlayerSettings();
	const FNorvaSettingsStickEntry* Entry = FindEntry(Settings, Job);
	if (!Entry)
	{
		return Job == ENorvaSettingsStickJob::Camera;
	}
	// Where the player really has the mapping, so swapped sticks are named as they are.
	FNorvaSettingsControlRow ControlRow;
	// Settings needs no check of its own here: FindEntry returns an entry only for a non-null
	// subsystem.
	if (!Entry->MappingName.IsNone() && Settings->FindControlRow(Entry->MappingName, ControlRow) && ControlRow.Gamepad.CurrentKey.IsValid())
	{
		return NorvaSettings::IsRightStickKey(ControlRow.Gamepad.CurrentKey);
	}
	return Entry->bRightStickKey;
}

void UNorvaSettingsStickTestScreen::RefreshLabels()
{
	if (bTiny)
	{
		if (MovementLabel)
		{
			MovementLabel->SetText(LOCTEXT("MovementShort", "Movement"));
		}
		if (CameraLabel)
		{
			CameraLabel->SetText(LOCTEXT("CameraShort", "Camera"));
		}
	}
	else
	{
		if (MovementLabel)
		{
			MovementLabel->SetText(IsJobOnRightStick(ENorvaSettingsStickJob::Movement) ? LOCTEXT("MovementRight", "Movement, right stick")
																						: LOCTEXT("MovementLeft", "Movement, left stick"));
		}
		if (CameraLabel)
		{
			CameraLabel->SetText(IsJobOnRightStick(ENorvaSettingsStickJob::Camera) ? LOCTEXT("CameraRight", "Camera, right stick")
																					: LOCTEXT("CameraLeft", "Camera, left stick"));
		}
	}
	if (CurveLabel)
	{
		CurveLabel->SetText(LOCTEXT("CurveLabel", "Response Curve"));
	}
	if (CurveCaption)
	{
		CurveCaption->SetText(LOCTEXT("CurveCaption", "Across: stick.\nUp: turn speed."));
	}
}

void UNorvaSettingsStickTestScreen::RefreshReadouts()
{
	const bool bLive = IsLive();
	for (const ENorvaSettingsStickJob Job : Jobs)
	{
		const bool bMovement = Job == ENorvaSettingsStickJob::Movement;
		const FVector2D Raw = !InputProcessor ? FVector2D::ZeroVector : IsJobOnRightStick(Job) ? InputProcessor->RightStick : InputProcessor->LeftStick;
		// A stick pushed into a corner can report more than full length, for example 1.41 for (1,
		// 1); the cap keeps the readout at 100. The view gets the raw value and does its own
		// limiting.
		const double Deflection = FMath::Min(Raw.Size(), 1.0);
		if (UNorvaSettingsStickView* StickView = bMovement ? MovementView : CameraView)
		{
			StickView->SetGameInput(Raw);
		}
		if (UTextBlock* Readout = bMovement ? MovementReadout : CameraReadout)
		{
			const FNorvaSettingsStickShape& Shape = bMovement ? MovementShape : CameraShape;
			// Uses the length after shaping, so inverted axes make no difference to the number;
			// they show only in where the dot is drawn. When nothing is live the text is empty
			// instead of a misleading 0.
			Readout->SetText(bLive ? ReadoutText(FormatStickPercent(Deflection), FormatStickPercent(NorvaSettings::ShapeStick(Raw, Shape).Size()))
								   : FText::GetEmpty());
		}
		if (!bMovement && CurveView)
		{
			CurveView->bShowMarker = bLive;
			CurveView->Input = float(FMath::Clamp(Deflection, 0.0, 1.0));
			CurveView->Redraw();
		}
	}
}

// Layout -------------------------------------------------------------------------

void UNorvaSettingsStickTestScreen::LayoutForArea(const FNorvaSettingsCoreUIArea& Area, const FNorvaSettingsCoreUIThemeView& View)
{
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	const float D = View.DensityScale;
	const bool bHasArea = IsMeasured(Area);
	bTiny = bHasArea && Area.Height == ENorvaSettingsCoreUIHeightClass::Tiny;
	bCompact = bHasArea && Area.Height != ENorvaSettingsCoreUIHeightClass::Tall;
	ViewDiameter = bTiny ? 96.f : bCompact ? 140.f : 200.f;
	const FMargin Margin = GetScreenMargin(Area, View);
	const float AvailableWidth = GetContentWidth(Area, Margin);
	const float ContentWidth = bCompact ? AvailableWidth : FMath::Min(AvailableWidth, 880.f * D);
	const float Gap = Sizes.Space5 * D;
	const bool bNoStick = !IsLive();

	if (TipText)
	{
		NorvaSettingsCoreUI::StyleText(TipText, View, ENorvaSettingsCoreUITextRole::Caption,
			bNoStick ? ENorvaSettingsCoreUIColorRole::Text : ENorvaSettingsCoreUIColorRole::TextMuted, 1.f);
		// The tip gives way only on a tiny screen with a live stick; the no-controller message
		// stays at any size.
		SetShown(TipText.Get(), !(bTiny && !bNoStick));
	}
	if (TipIcon)
	{
		TipIcon->SetSize(Sizes.Space5 * D);
		SetShown(TipIcon.Get(), bNoStick);
		if (UHorizontalBoxSlot* IconSlot = Cast<UHorizontalBoxSlot>(TipIcon->Slot))
		{
			IconSlot->SetPadding(FMargin(0.f, 0.f, Sizes.Space2 * D, 0.f));
		}
	}
	const float StripWidth = ArrangeViews(View, ContentWidth);
	// Compact puts the rows beside the views, so they get what is left: a content width of 1000, a
	// strip of 500 and a gap of 20 leave 480, which stacks the value under the name. A width of 0
	// means there is nothing to judge yet and does not stack.
	const float RowsWidth = bCompact ? FMath::Max(ContentWidth - StripWidth - Gap, 0.f) : ContentWidth;
	// Below 640 the value sits under the setting name.
	const bool bStacked = RowsWidth > 0.f && RowsWidth < 640.f;
	for (UNorvaSettingsSettingRow* Row : Rows)
	{
		if (Row)
		{
			Row->SetValueLayout(bStacked, 0.f);
		}
	}
	if (PromptBar)
	{
		PromptBar->SetAvailableWidth(AvailableWidth);
	}
	if (WidgetTree && WidgetTree->RootWidget)
	{
		ApplyLayout(Area, View, Margin, ContentWidth, Gap);
	}
}

// Sizes the views, hides what has no setting behind it, spreads the columns and returns the width
// of the strip, which LayoutForArea subtracts from the rows when compact. The labels are refreshed
// first because their texts are measured further down.
float UNorvaSettingsStickTestScreen::ArrangeViews(const FNorvaSettingsCoreUIThemeView& View, float ContentWidth)
{
	RefreshLabels();
	const float Side = FMath::Max(ViewDiameter, 48.f);
	for (UNorvaSettingsStickView* StickView : {MovementView.Get(), CameraView.Get()})
	{
		if (StickView)
		{
			StickView->Diameter = Side;
			StickView->Redraw();
		}
	}
	if (CurveView)
	{
		CurveView->Side = Side;
		CurveView->Redraw();
	}
	const UNorvaSettingsSubsystem* Settings = GetPlayerSettings();
	const FNorvaSettingsStickEntry* Movement = FindEntry(Settings, ENorvaSettingsStickJob::Movement);
	const FNorvaSettingsStickEntry* Camera = FindEntry(Settings, ENorvaSettingsStickJob::Camera);
	// The curve appears only together with a row that edits it, so a hidden curve setting, or rows
	// not yet built, hide the column too. Tiny screens have no room for it.
	const bool bCurveShown = !bTiny && Camera && Camera->CurveTag.IsValid()
		&& Rows.ContainsByPredicate([Camera](const UNorvaSettingsSettingRow* Row) {
			   return Row && Row->GetShownSetting() && Row->GetShownSetting()->Tag == Camera->CurveTag;
		   });
	const bool ColumnShown[] = {Movement != nullptr, Camera != nullptr, bCurveShown};
	UTextBlock* Headings[] = {MovementLabel, CameraLabel, CurveLabel};
	UTextBlock* Unders[] = {MovementReadout, CameraReadout, CurveCaption};

	const float D = View.DensityScale;
	const float ViewPx = ViewDiameter * D;
	const FSlateFontInfo CaptionFont = View.GetFont(ENorvaSettingsCoreUITextRole::Caption);
	// Measured with both numbers at 100 instead of the current ones, so that the columns keep
	// their width while the stick moves.
	const float ReadoutWidth = bTiny ? 0.f
									 : NorvaSettingsUI::MeasureTextWidth(ReadoutText(FormatStickPercent(1.0), FormatStickPercent(1.0)),
										   MakeReadoutFont(View));
	const bool bStacked = bCompact && !bTiny;
	int32 Count = 0;
	float Total = 0.f;
	for (int32 Column = 0; Column < 3; ++Column)
	{
		UTextBlock* Heading = Headings[Column];
		UTextBlock* Under = Unders[Column];
		// In the middle tier the heading wraps within the column, so it counts as 0 here and can't
		// widen it. With a view of 140 and a readout of 90, the column is 140 wide and the heading
		// wraps at 140.
		const float HeadingWidth = bStacked || !Heading ? 0.f : NorvaSettingsUI::MeasureTextWidth(Heading->GetText(), CaptionFont);
		const float UnderWidth = Column < 2 ? ReadoutWidth : bTiny || !Under ? 0.f : NorvaSettingsUI::MeasureTextWidth(Under->GetText(), CaptionFont);
		const float ColumnWidth = FMath::Max(HeadingWidth, FMath::Max(ViewPx, UnderWidth));
		if (Heading)
		{
			Heading->SetAutoWrapText(bStacked);
			Heading->SetWrapTextAt(bStacked ? ColumnWidth : 0.f);
			// The heading's parent is the column box, so this hides the view and the text
			// underneath as well.
			SetShown(Heading->GetParent(), ColumnShown[Column]);
		}
		if (Under)
		{
			Under->SetAutoWrapText(false);
			Under->SetWrapTextAt(0.f);
			SetShown(Under, !bTiny);
		}
		if (ColumnShown[Column])
		{
			++Count;
			Total += ColumnWidth;
		}
	}
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	// The tall layout shares the free width between the gaps, within limits. At density 1, three
	// columns of 200 in 880 leave 280 for two gaps, 140 each, which is just the upper limit. The
	// inner Max keeps a single column from dividing by zero.
	const float Spacing = bTiny ? Sizes.Space4 * D
		: bCompact		   ? Sizes.Space6 * D
						   : FMath::Clamp((ContentWidth - Total) / float(FMath::Max(Count - 1, 1)), Sizes.Space4 * D, 140.f * D);
	if (ViewStrip)
	{
		// Runs after the column visibility is set, because it reads it. A spacer shows only if
		// some column before it and the one right after it are shown, which makes one spacer fewer
		// than shown columns, as the returned width assumes.
		bool bColumnBefore = false;
		const int32 Children = ViewStrip->GetChildrenCount();
		for (int32 Index = 0; Index < Children; ++Index)
		{
			UWidget* Child = ViewStrip->GetChildAt(Index);
			USpacer* Spacer = Cast<USpacer>(Child);
			if (!Spacer)
			{
				bColumnBefore = bColumnBefore || (Child && Child->GetVisibility() != ESlateVisibility::Collapsed);
				continue;
			}
			Spacer->SetSize(FVector2D(Spacing, 0.0));
			const UWidget* Next = Index + 1 < Children ? ViewStrip->GetChildAt(Index + 1) : nullptr;
			SetShown(Spacer, bColumnBefore && Next && Next->GetVisibility() != ESlateVisibility::Collapsed);
		}
	}
	return float(FMath::Max(Count - 1, 0)) * Spacing + Total;
}

// Writes both the compact and the tall value of each property on every pass, since the same
// widgets switch between the two arrangements when the area changes.
void UNorvaSettingsStickTestScreen::ApplyLayout(
	const FNorvaSettingsCoreUIArea& Area, const FNorvaSettingsCoreUIThemeView& View, const FMargin& Margin, float ContentWidth, float Gap)
{
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	const float D = View.DensityScale;
	if (ContentFrame && ContentFrame->GetChildrenCount() > 0)
	{
		SetPadding(ContentFrame->GetChildAt(0), Margin);
	}
	SetPadding(TouchBackButton, FMargin(Margin.Left - Sizes.Space5 * D, Margin.Top, 0.f, 0.f));
	LayoutRegion(Region, Area, View);
	if (ColumnBox)
	{
		ColumnBox->SetWidthOverride(ContentWidth);
	}
	SetTopPadding(InstructionText, (bTiny ? Sizes.Space1 : Sizes.Space4) * D);
	// Once wrapped, the tip sits in a horizontal box, where SetTopPadding has no effect; the line
	// around it holds the vertical slot.
	SetTopPadding(TipIcon ? static_cast<UWidget*>(TipIcon->GetParent()) : TipText.Get(), Sizes.Space2 * D);
	SetTopPadding(Body, (bTiny ? Sizes.Space2 : bCompact ? Sizes.Space4 : Sizes.Space7) * D);
	SetTopPadding(PromptBar, (bTiny ? Sizes.Space2 : Sizes.Space4) * D);
	if (Body)
	{
		// A fill of 0 sizes the row or column to its content. Compact lets the second column take
		// the remaining width; tall lets the second row take the remaining height, which bounds
		// the scroll box so that long lists scroll.
		Body->SetRowFill(0, bCompact ? 1.f : 0.f);
		Body->SetRowFill(1, bCompact ? 0.f : 1.f);
		Body->SetColumnFill(0, bCompact ? 0.f : 1.f);
		Body->SetColumnFill(1, bCompact ? 1.f : 0.f);
	}
	if (UGridSlot* StripSlot = ViewStrip ? Cast<UGridSlot>(ViewStrip->Slot) : nullptr)
	{
		StripSlot->SetHorizontalAlignment(bCompact ? HAlign_Left : HAlign_Center);
		StripSlot->SetVerticalAlignment(VAlign_Top);
	}
	if (UGridSlot* ScrollSlot = RowScroll ? Cast<UGridSlot>(RowScroll->Slot) : nullptr)
	{
		ScrollSlot->SetHorizontalAlignment(HAlign_Fill);
		ScrollSlot->SetVerticalAlignment(VAlign_Fill);
		ScrollSlot->SetRow(bCompact ? 0 : 1);
		ScrollSlot->SetColumn(bCompact ? 1 : 0);
		// The left padding in compact is the same Gap that LayoutForArea took off the width of the
		// rows, so the two must change together.
		ScrollSlot->SetPadding(bCompact ? FMargin(Gap, 0.f, 0.f, 0.f) : FMargin(0.f, Sizes.Space7 * D, 0.f, 0.f));
	}
	for (UNorvaSettingsSettingRow* Row : Rows)
	{
		if (UVerticalBoxSlot* RowSlot = Row ? Cast<UVerticalBoxSlot>(Row->Slot) : nullptr)
		{
			RowSlot->SetPadding(FMargin(0.f, 0.f, 0.f, Sizes.RowGap * D));
		}
	}
}

#undef LOCTEXT_NAMESPACE
