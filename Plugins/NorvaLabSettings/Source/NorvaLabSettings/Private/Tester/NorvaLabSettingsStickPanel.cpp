/*
 * Shows two columns, movement and camera, each with a live picture of the stick doing that job and
 * the strength the game receives after dead zones and curve. BuildDefaultWidgetTree creates the
 * widgets and stores them in parallel arrays, where index 0 is movement and index 1 is camera.
 * ApplyTheme sizes and spaces them by the theme's density. Refresh runs on construction and on
 * each tick; it polls the player's settings and raw stick values and pushes them into the same
 * widgets, updating the stick views just when their input changed. Without a controller or seen
 * stick input, a hint replaces the readouts.
 */
#include "Tester/NorvaLabSettingsStickPanel.h"

#include "Blueprint/WidgetTree.h"
#include "Calibration/NorvaSettingsStickTestScreen.h"
#include "Calibration/NorvaSettingsStickViews.h"
#include "Components/Panels.h"
#include "Components/SizeBox.h"
#include "Components/TextBlock.h"
#include "Controls/NorvaSettingsControlTypes.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerInput.h"
#include "Input/NorvaSettingsHoldOrToggle.h"
#include "Input/NorvaSettingsModifierSettingReader.h"
#include "InputCoreTypes.h"
#include "Misc/StringUtils.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "Theme/NorvaSettingsCoreUITheme.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

#define LOCTEXT_NAMESPACE "NorvaLabSettingsStickPanel"

using ERole = ENorvaSettingsCoreUIColorRole;
using ETextRole = ENorvaSettingsCoreUITextRole;

namespace
{
/** The side of a column and of its stick view at density 1. */
const float ColumnWidth = 160.f;
/** The gap between the two columns at density 1. */
const float ColumnGap = 32.f;
/** How far a readout may reach past its column on each side, at density 1. */
const float ReadoutOverhang = 16.f;
/** A stick pushed further than this counts as moved. */
const float MovedThreshold = 0.01f;
/** Where the number goes in the readout format; split out so a translation may put it anywhere. */
const TCHAR* const NumberMarker = TEXT("{NorvaLabNumber}");

// The text takes its look from theme roles instead of a fixed font and colour. The widget has no
// parent yet, so the caller must add it to a panel.
UNorvaSettingsCoreUIText* MakeThemeText(UWidgetTree* Tree, ETextRole TextRole, ERole ColorRole)
{
	UNorvaSettingsCoreUIText* Text = Tree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass());
	Text->SetRoles(TextRole, ColorRole);
	return Text;
}

// Padding belongs to the slot, whose type depends on the parent panel. A null widget, one without
// a parent or one in another kind of panel is left unchanged.
void SetSlotPadding(UWidget* Widget, const FMargin& Padding)
{
	if (UPanelSlot* Slot = Widget ? Widget->Slot : nullptr)
	{
		if (UHorizontalBoxSlot* Horizontal = Cast<UHorizontalBoxSlot>(Slot))
		{
			Horizontal->SetPadding(Padding);
		}
		else if (UVerticalBoxSlot* Vertical = Cast<UVerticalBoxSlot>(Slot))
		{
			Vertical->SetPadding(Padding);
		}
	}
}

bool SameShape(const FNorvaSettingsStickShape& A, const FNorvaSettingsStickShape& B)
{
	// Exact on purpose: a view redraws only when what it was given really changed.
	return A.InnerDeadZone == B.InnerDeadZone && A.OuterDeadZone == B.OuterDeadZone && A.CurveExponent == B.CurveExponent;
}
} // namespace

FString UNorvaLabSettingsStickPanel::FormatReadout(float Length)
{
	const float Clamped = FMath::Clamp(Length, 0.f, 1.f);
	const int32 Percent = FMath::FloorToInt(Clamped * 100.f + 0.5f);
	FString Text = FString::FromInt(Percent);
	while (Text.Len() < 3)
	{
		Text = FString(TEXT(" ")) + Text;
	}
	return Text;
}

void UNorvaLabSettingsStickPanel::BuildDefaultWidgetTree()
{
	// Lets the pointer pass through the whole panel, which is for display and takes no input from
	// it.
	SetVisibility(ESlateVisibility::HitTestInvisible);
	UVerticalBox* Root = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName(TEXT("StickPanel")));
	WidgetTree->RootWidget = Root;
	SticksRow = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), FName(TEXT("SticksRow")));
	NorvaSettingsCoreUI::AddToVerticalBox(Root, SticksRow, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Center, VAlign_Fill);

	// Formats the sentence with a marker in place of the number and splits it there. The English
	// text yields "Game " and " %", so Refresh has to change just the number between them.
	const FString Marked = FText::Format(LOCTEXT("Readout", "Game {0} %"), FText::FromString(NumberMarker)).ToString();
	FString Prefix;
	FString Suffix;
	if (!Marked.Split(NumberMarker, &Prefix, &Suffix, ESearchCase::CaseSensitive))
	{
		// A translation that dropped the number keeps its words before it.
		Prefix = Marked;
	}

	for (int32 Index = 0; Index < 2; ++Index)
	{
		USizeBox* Column = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
		UVerticalBox* Stack = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass());
		Column->SetContent(Stack);
		NorvaSettingsCoreUI::AddToHorizontalBox(SticksRow, Column, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Center);
		Columns.Add(Column);

		UNorvaSettingsCoreUIText* Job = MakeThemeText(WidgetTree, ETextRole::Caption, ERole::Text);
		Job->SetJustification(ETextJustify::Center);
		UNorvaSettingsCoreUIText* Stick = MakeThemeText(WidgetTree, ETextRole::Caption, ERole::TextMuted);
		Stick->SetJustification(ETextJustify::Center);
		UNorvaSettingsStickView* View = WidgetTree->ConstructWidget<UNorvaSettingsStickView>(UNorvaSettingsStickView::StaticClass());
		View->SetViewSize(ColumnWidth);

		UHorizontalBox* Readout = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
		UNorvaSettingsCoreUIText* PrefixText = MakeThemeText(WidgetTree, ETextRole::Caption, ERole::Text);
		PrefixText->SetText(FText::FromString(Prefix));
		// A plain text block rather than a themed one, because ApplyTheme gives the number its own
		// monospaced font.
		UTextBlock* Number = WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass());
		UNorvaSettingsCoreUIText* SuffixText = MakeThemeText(WidgetTree, ETextRole::Caption, ERole::Text);
		SuffixText->SetText(FText::FromString(Suffix));
		// The casts give the braced list a single element type, which the loop needs to deduce it.
		for (UWidget* Part : {static_cast<UWidget*>(PrefixText), static_cast<UWidget*>(Number), static_cast<UWidget*>(SuffixText)})
		{
			NorvaSettingsCoreUI::AddToHorizontalBox(Readout, Part, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Center);
		}

		for (UWidget* Child : {static_cast<UWidget*>(Job), static_cast<UWidget*>(Stick), static_cast<UWidget*>(View), static_cast<UWidget*>(Readout)})
		{
			NorvaSettingsCoreUI::AddToVerticalBox(Stack, Child, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Center, VAlign_Fill);
		}
		// These arrays must grow together, once per column, because Refresh uses one index for
		// them all.
		JobTexts.Add(Job);
		StickTexts.Add(Stick);
		Views.Add(View);
		Readouts.Add(Readout);
		ReadoutPrefixes.Add(PrefixText);
		ReadoutNumbers.Add(Number);
		ReadoutSuffixes.Add(SuffixText);
	}

	// Sits below both columns; Refresh decides whether it or the readouts are visible.
	UNorvaSettingsCoreUIText* Hint = MakeThemeText(WidgetTree, ETextRole::Caption, ERole::TextMuted);
	Hint->SetJustification(ETextJustify::Center);
	Hint->SetAutoWrapText(true);
	Hint->SetText(LOCTEXT("NoController", "No controller. Connect one to see the sticks."));
	NoControllerText = Hint;
	NorvaSettingsCoreUI::AddToVerticalBox(Root, Hint, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
}

void UNorvaLabSettingsStickPanel::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	const float Density = View.DensityScale;
	// At least 1, so a very small density or text style cannot produce a font of size zero.
	const float Size = FMath::Max(View.GetTextStyle(ETextRole::Caption).Size * Density, 1.f);
	const UFont* Mono = View.Theme ? View.Theme->MonoFont : nullptr;
	// FormatReadout's padding holds the width steady just when spaces and digits are equally wide,
	// so without a theme font a typeface named Mono is requested instead.
	const FSlateFontInfo Font = Mono ? FSlateFontInfo(Mono, Size) : FSlateFontInfo(nullptr, Size, FName(TEXT("Mono")));
	for (UTextBlock* Number : ReadoutNumbers)
	{
		if (Number)
		{
			Number->SetFont(Font);
			Number->SetColorAndOpacity(View.GetColor(ERole::Text));
		}
	}
	// The layout below works on widgets made by BuildDefaultWidgetTree, so it waits until the tree
	// is marked as built.
	if (!bTreeBuilt)
	{
		return;
	}
	const float Space = View.GetSizes().Space2 * Density;
	for (int32 Index = 0; Index < Columns.Num(); ++Index)
	{
		if (Columns[Index])
		{
			Columns[Index]->SetWidthOverride(ColumnWidth * Density);
			// Just the second column carries the gap, so none is added at the outer edge. At
			// density 1.5 each column is 240 wide and the gap 48, which makes the row 528 wide.
			SetSlotPadding(Columns[Index], FMargin(Index == 0 ? 0.f : ColumnGap * Density, 0.f, 0.f, 0.f));
		}
	}
	for (TArray<UTextBlock*>* Texts : {&JobTexts, &StickTexts})
	{
		for (UTextBlock* Text : *Texts)
		{
			if (Text)
			{
				// Wraps long translations inside the column, whose width is fixed by the override
				// above.
				Text->SetWrapTextAt(ColumnWidth * Density);
			}
		}
	}
	for (UNorvaSettingsStickView* StickView : Views)
	{
		SetSlotPadding(StickView, FMargin(0.f, Space, 0.f, 0.f));
	}
	for (UHorizontalBox* Readout : Readouts)
	{
		// Negative side margins let a readout grow past its column before it runs out of room: at
		// density 1 it has 160 + 16 + 16 = 192. The two inner overhangs add up to the column gap
		// of 32, so neighbouring readouts can touch but not overlap.
		SetSlotPadding(Readout, FMargin(-ReadoutOverhang * Density, Space, -ReadoutOverhang * Density, 0.f));
	}
	SetSlotPadding(NoControllerText, FMargin(0.f, Space, 0.f, 0.f));
}

void UNorvaLabSettingsStickPanel::NativeConstruct()
{
	Super::NativeConstruct();
	// Makes the next full Refresh send the shapes and inversions again, even if they equal the
	// ones remembered from before.
	bViewsPrimed = false;
	// Stick movement seen before this construction no longer counts as a sign of a controller.
	bSeenStickInput = false;
	Refresh();
}

void UNorvaLabSettingsStickPanel::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
	Super::NativeTick(MyGeometry, InDeltaTime);
	// Settings, bindings and stick values are polled rather than subscribed to, so a change shows
	// on the next tick.
	Refresh();
}

void UNorvaLabSettingsStickPanel::Refresh()
{
	ULocalPlayer* Player = GetOwningLocalPlayerOfWidget();
	UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(Player);
	// The loop below indexes Views at 0 and 1 without a check, so both views must exist. Leaving
	// here also keeps bViewsPrimed as it was, and the first complete pass still sends everything.
	if (!Settings || Views.Num() < 2)
	{
		return;
	}
	const FNorvaSettingsModifierSettingReader* Reader = Settings->GetModifierSettingReader();
	const FNorvaSettingsPlayerView* PlayerView = Settings->GetPlayerView();

	const APlayerController* PC = Player ? Player->PlayerController.Get() : nullptr;
	const UPlayerInput* Input = PC ? PC->PlayerInput.Get() : nullptr;
	// Raw values come before the player input's own axis handling; the dead zones and curve are
	// applied once, by ShapeStick further down. Without a player input the stick reads as centred.
	const FVector2D Left = Input ? FVector2D(Input->GetRawKeyValue(EKeys::Gamepad_LeftX), Input->GetRawKeyValue(EKeys::Gamepad_LeftY))
								 : FVector2D::ZeroVector;
	const FVector2D Right = Input ? FVector2D(Input->GetRawKeyValue(EKeys::Gamepad_RightX), Input->GetRawKeyValue(EKeys::Gamepad_RightY))
								  : FVector2D::ZeroVector;
	// Compares the length of the push, not each axis: (0.006, 0.009) has a length of about 0.0108
	// and counts, though neither axis alone exceeds 0.01.
	if (Left.Size() > MovedThreshold || Right.Size() > MovedThreshold)
	{
		bSeenStickInput = true;
	}
	// A stick that moved proves a controller even when the query reports none. The flag holds
	// until the next construction, so the readouts do not vanish when the stick returns to centre.
	const bool bLive = NorvaSettings::HasControllerForPlayer(Player) || bSeenStickInput;
	const ESlateVisibility ReadoutVisibility = bLive ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed;

	for (int32 Index = 0; Index < 2; ++Index)
	{
		const bool bCamera = Index == 1;
		const FNorvaSettingsStickEntry* Entry =
			Reader ? Reader->FindStickEntry(bCamera ? ENorvaSettingsStickJob::Camera : ENorvaSettingsStickJob::Movement) : nullptr;
		FNorvaSettingsStickShape Shape;
		bool bInvertX = false;
		bool bInvertY = false;
		// Without an entry or a player view the column keeps a default shape and no inversion, and
		// still shows the stick.
		if (Entry && PlayerView)
		{
			Shape = PlayerView->GetStickShape(Entry->DeadZoneTag, Entry->OuterDeadZoneTag, Entry->CurveTag);
			bInvertX = NorvaSettingsUI::ReadBoolValue(*PlayerView, Entry->InvertXTag);
			bInvertY = NorvaSettingsUI::ReadBoolValue(*PlayerView, Entry->InvertYTag);
		}

		UNorvaSettingsStickView* View = Views[Index];
		if (View)
		{
			// Until the views are primed the remembered values say nothing about what a view was
			// given, so the first pass sends them regardless of the comparison.
			if (!bViewsPrimed || !SameShape(Shape, LastShapes[Index]) || bInvertX != LastInvertX[Index] || bInvertY != LastInvertY[Index])
			{
				LastShapes[Index] = Shape;
				LastInvertX[Index] = bInvertX;
				LastInvertY[Index] = bInvertY;
				View->SetStickSettings(Shape, bInvertX, bInvertY);
			}
			if (View->bLive != bLive)
			{
				View->SetLive(bLive);
			}
		}

		// The stick doing the job follows a rebinding of its mapping; else the entry's, else the usual one.
		bool bRightStick = bCamera;
		if (Entry)
		{
			bRightStick = Entry->bRightStickKey;
			FNorvaSettingsControlRow Row;
			// A valid gamepad key on the mapping's row overrides the entry's own stick. If the
			// camera's entry names the right stick but its mapping now holds a left stick key, the
			// column reads the left stick and its label says so.
			if (!Entry->MappingName.IsNone() && Settings->FindControlRow(Entry->MappingName, Row) && Row.Gamepad.CurrentKey.IsValid())
			{
				bRightStick = NorvaSettings::IsRightStickKey(Row.Gamepad.CurrentKey);
			}
		}
		const FVector2D Raw = bRightStick ? Right : Left;
		// Compared exactly, so a resting stick causes no further calls while any change in its
		// value gets through.
		if (View && View->StickInput != Raw)
		{
			View->SetGameInput(Raw);
		}

		if (JobTexts.IsValidIndex(Index) && JobTexts[Index])
		{
			JobTexts[Index]->SetText(bCamera ? LOCTEXT("Camera", "Camera") : LOCTEXT("Movement", "Movement"));
		}
		if (StickTexts.IsValidIndex(Index) && StickTexts[Index])
		{
			StickTexts[Index]->SetText(bRightStick ? LOCTEXT("RightStick", "right stick") : LOCTEXT("LeftStick", "left stick"));
		}
		if (ReadoutNumbers.IsValidIndex(Index) && ReadoutNumbers[Index])
		{
			// Measured after shaping, so a push inside the dead zone can read 0 while the view
			// receives the raw position. Inversion is left out because flipping an axis does not
			// change the length.
			const float Length = float(NorvaSettings::ShapeStick(Raw, Shape).Size());
			ReadoutNumbers[Index]->SetText(FText::FromString(FormatReadout(Length)));
		}
		if (Readouts.IsValidIndex(Index) && Readouts[Index])
		{
			Readouts[Index]->SetVisibility(ReadoutVisibility);
		}
	}
	if (NoControllerText)
	{
		// The opposite of the readouts' visibility; collapsing rather than hiding means the unused
		// one takes no space.
		NoControllerText->SetVisibility(bLive ? ESlateVisibility::Collapsed : ESlateVisibility::HitTestInvisible);
	}
	// Set after both columns are done, because the loop tests it for each of them.
	bViewsPrimed = true;
}

#undef LOCTEXT_NAMESPACE
