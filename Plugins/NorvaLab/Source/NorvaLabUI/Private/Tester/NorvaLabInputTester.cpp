/*
 * Shows a player's Enhanced Input live: one row per mapped action with its keys, state and value,
 * then widgets from the products, two trigger bars and a cross for mouse movement. The fixed tree
 * is built first; construction then adds the rows from the player's current mappings and the
 * product parts. From there on, ticks poll the input and write only what differs from the last
 * poll. A row's stored active flag links the two halves: polling sets it, and the theme pass reads
 * it for fill and pin. Code that adds rows or flips that flag therefore asks for a theme refresh
 * afterwards. The last class lets an action through only while the dock shows the tester in its
 * Play form.
 */
#include "Tester/NorvaLabInputTester.h"

#include "Blueprint/WidgetTree.h"
#include "Components/Panels.h"
#include "Components/Spacer.h"
#include "Components/TextBlock.h"
#include "Dock/NorvaLabDockSubsystem.h"
#include "EnhancedInputComponent.h"
#include "EnhancedPlayerInput.h"
#include "Game/NorvaLabGameSettings.h"
#include "GameFramework/PlayerController.h"
#include "GenericPlatform/GenericPlatformInputDeviceMapper.h"
#include "Glyphs/NorvaSettingsCoreUIGlyph.h"
#include "Glyphs/NorvaSettingsCoreUIGlyphTypes.h"
#include "HAL/PlatformTime.h"
#include "InputAction.h"
#include "NorvaLabTextFitting.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "NorvaSettingsCoreKeyNames.h"
#include "NorvaSettingsCoreKeyboardLayout.h"
#include "NorvaSettingsCoreUITweens.h"
#include "Panel/NorvaLabPinIcon.h"
#include "Products/NorvaLabProduct.h"
#include "Products/NorvaLabProductSubsystem.h"
#include "Rendering/DrawElements.h"
#include "Widgets/NorvaSettingsCoreUIEdgeFade.h"
#include "Widgets/NorvaSettingsCoreUIProgressBar.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"
#include "Widgets/SBoxPanel.h"

#define LOCTEXT_NAMESPACE "NorvaLabInputTester"

using namespace NorvaSettingsCoreUI;

namespace
{
// Widgets made in loops pass no name and get NAME_None, so the engine picks a unique one; a fixed
// name may be used once per tree.
template <class T>
T* Construct(UWidgetTree* Tree, const TCHAR* Name = nullptr)
{
	return Tree->ConstructWidget<T>(T::StaticClass(), Name ? FName(Name) : NAME_None);
}

UNorvaSettingsCoreUIText* MakeText(UWidgetTree* Tree, const TCHAR* Name, ENorvaSettingsCoreUITextRole TextRole,
	ENorvaSettingsCoreUIColorRole ColorRole)
{
	UNorvaSettingsCoreUIText* Text = Construct<UNorvaSettingsCoreUIText>(Tree, Name);
	Text->SetRoles(TextRole, ColorRole);
	return Text;
}

// Null when there is no owning player, or when the project's player input is not the enhanced
// class. Callers have to check.
UEnhancedPlayerInput* PlayerInputOf(const UUserWidget& Widget)
{
	const APlayerController* Controller = Widget.GetOwningPlayer();
	return Controller ? Cast<UEnhancedPlayerInput>(Controller->PlayerInput) : nullptr;
}

/** Where W, A, S and D (and the arrows) go among an action's keys; every other key after them. */
int32 KeyRank(const FKey& Key)
{
	if (Key == EKeys::W || Key == EKeys::Up)
	{
		return 0;
	}
	if (Key == EKeys::A || Key == EKeys::Left)
	{
		return 1;
	}
	if (Key == EKeys::S || Key == EKeys::Down)
	{
		return 2;
	}
	if (Key == EKeys::D || Key == EKeys::Right)
	{
		return 3;
	}
	// Ties keep their mapping order because KeysText sorts stably: Space, D, W becomes W, D,
	// Space.
	return 4;
}

// Started, Completed, Canceled and None all count as inactive. True also proves that Input is not
// null, which ValueOf relies on.
bool IsActive(const UEnhancedPlayerInput* Input, const UInputAction* Action)
{
	const FInputActionInstance* Instance = Input && Action ? Input->FindActionInstanceData(Action) : nullptr;
	return Instance && (Instance->GetTriggerEvent() == ETriggerEvent::Triggered || Instance->GetTriggerEvent() == ETriggerEvent::Ongoing);
}

// These texts are polled each tick, so an equal text is not set again and the layout is left
// alone. A null block is skipped; rows without a value line pass one.
void SetTextIfChanged(UTextBlock* Block, const FText& Text)
{
	if (Block && !Block->GetText().EqualTo(Text))
	{
		Block->SetText(Text);
	}
}
} // namespace

// Mouse cross ------------------------------------------------------------------------------------------------------------

void UNorvaLabMouseCross::SetDelta(const FVector2D& InDelta)
{
	// A delta longer than 1 is cut to length 1 and keeps its direction: (3, 4) has length 5 and
	// becomes (0.6, 0.8).
	FVector2D Cut = InDelta;
	if (Cut.Size() > 1.0)
	{
		Cut /= Cut.Size();
	}
	// Steps of 0.001 or less on both axes are dropped without touching Delta, so slow drift is
	// still measured against the last drawn value and shows once it adds up.
	if (FMath::Abs(Cut.X - Delta.X) > 0.001 || FMath::Abs(Cut.Y - Delta.Y) > 0.001)
	{
		Delta = Cut;
		RefreshCanvas();
	}
}

// Colours, widths and the delta are copied into the paint function, which never reads this widget.
// A change to any of them shows only after this has run again, which is why SetDelta refreshes the
// canvas.
void UNorvaLabMouseCross::SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	InCanvas.SetDesiredSize(FVector2D(64.0 * D, 64.0 * D));
	const FLinearColor Axes = View.GetColor(ENorvaSettingsCoreUIColorRole::OutlineStrong);
	const FLinearColor Stroke = View.GetColor(ENorvaSettingsCoreUIColorRole::Text);
	// The axes never get thinner than 1, while the stroke scales freely: a density of 0.75 gives 1
	// and 2.25.
	const float Thin = FMath::Max(D, 1.f);
	const float Thick = 3.f * D;
	FVector2D Move = Delta;
	// Repeats the cut made in SetDelta, so a Delta stored any other way still ends inside the
	// cross.
	if (Move.Size() > 1.0)
	{
		Move /= Move.Size();
	}
	// Tested on its own so that a resting cross draws the axes alone, not a stroke of zero length.
	const bool bMoved = FMath::Abs(Delta.X) > 0.0001 || FMath::Abs(Delta.Y) > 0.0001;
	InCanvas.SetOnPaint([Axes, Stroke, Thin, Thick, Move, bMoved](const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer,
							const FWidgetStyle& Style, ESlateDrawEffect Effects) {
		const FVector2D Size = Geometry.GetLocalSize();
		const FVector2D Centre = Size / 2.0;
		const FLinearColor Tint = Style.GetColorAndOpacityTint();
		const auto Line = [&](int32 OnLayer, const FVector2D& From, const FVector2D& To, const FLinearColor& Colour, float Width) {
			// Points are in local units and pass through the paint geometry; the width is scaled
			// by hand so that the stroke grows with the rest of the UI.
			FSlateDrawElement::MakeLines(Elements, OnLayer, Geometry.ToPaintGeometry(), TArray<FVector2D>{From, To}, Effects, Colour * Tint, true,
				Width * Geometry.Scale);
		};
		Line(Layer, FVector2D(0.0, Centre.Y), FVector2D(Size.X, Centre.Y), Axes, Thin);
		Line(Layer, FVector2D(Centre.X, 0.0), FVector2D(Centre.X, Size.Y), Axes, Thin);
		if (bMoved)
		{
			// y is up in the delta, down on screen.
			const double R = FMath::Min(Size.X, Size.Y) / 2.0;
			// In a 64 by 64 box, Move (0.6, 0.8) runs from (32, 32) to (51.2, 6.4). One layer up
			// keeps it above the axes.
			Line(Layer + 1, Centre, FVector2D(Centre.X + Move.X * R, Centre.Y - Move.Y * R), Stroke, Thick);
		}
	});
}

// Triggers and mouse -----------------------------------------------------------------------------------------------------

void UNorvaLabTriggersAndMouse::BuildDefaultWidgetTree()
{
	UHorizontalBox* Root = Construct<UHorizontalBox>(WidgetTree, TEXT("TriggersAndMouse"));
	WidgetTree->RootWidget = Root;
	UVerticalBox* Triggers = Construct<UVerticalBox>(WidgetTree, TEXT("Triggers"));
	AddToHorizontalBox(Root, Triggers, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Center);
	// Index 0 is the left trigger and 1 the right one, the order that TriggerLabel and Update
	// count on.
	for (int32 Index = 0; Index < 2; ++Index)
	{
		USizeBox* Row = Construct<USizeBox>(WidgetTree);
		AddToVerticalBox(Triggers, Row, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
		UHorizontalBox* Line = Construct<UHorizontalBox>(WidgetTree);
		Row->SetContent(Line);
		USizeBox* LabelBox = Construct<USizeBox>(WidgetTree);
		AddToHorizontalBox(Line, LabelBox, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
		UNorvaSettingsCoreUIText* Label = MakeText(WidgetTree, nullptr, ENorvaSettingsCoreUITextRole::Caption, ENorvaSettingsCoreUIColorRole::Text);
		LabelBox->SetContent(Label);
		USizeBox* BarBox = Construct<USizeBox>(WidgetTree);
		AddToHorizontalBox(Line, BarBox, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
		UNorvaSettingsCoreUIProgressBar* Bar = Construct<UNorvaSettingsCoreUIProgressBar>(WidgetTree);
		Bar->TrackRole = ENorvaSettingsCoreUIColorRole::SurfaceSunken;
		Bar->FillRole = ENorvaSettingsCoreUIColorRole::Text;
		Bar->Thickness = 8.f;
		Bar->Fraction = 0.f;
		BarBox->SetContent(Bar);
		UTextBlock* Value = Construct<UTextBlock>(WidgetTree);
		AddToHorizontalBox(Line, Value, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
		// The six arrays grow together, so one index reaches every widget of a row. ApplyTheme
		// indexes them without further checks once bTreeBuilt is set.
		TriggerRows.Add(Row);
		TriggerLabelBoxes.Add(LabelBox);
		TriggerLabels.Add(Label);
		TriggerBarBoxes.Add(BarBox);
		TriggerBars.Add(Bar);
		TriggerValues.Add(Value);
	}
	// Shares the free width with the trigger column and pushes the mouse label and cross to the
	// right edge.
	AddToHorizontalBox(Root, Construct<USpacer>(WidgetTree), FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Fill);
	UNorvaSettingsCoreUIText* Label = MakeText(WidgetTree, TEXT("MouseLabel"), ENorvaSettingsCoreUITextRole::Caption, ENorvaSettingsCoreUIColorRole::TextMuted);
	// Carries its own namespace, because the one defined for this file belongs to the input
	// tester.
	Label->SetText(NSLOCTEXT("NorvaLabTriggersAndMouse", "Mouse", "Mouse"));
	MouseLabel = Label;
	AddToHorizontalBox(Root, Label, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Center);
	MouseCross = Construct<UNorvaLabMouseCross>(WidgetTree, TEXT("MouseCross"));
	AddToHorizontalBox(Root, MouseCross, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Center);
}

void UNorvaLabTriggersAndMouse::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	const float Space2 = View.GetSizes().Space2 * D;
	for (int32 Index = 0; Index < TriggerValues.Num(); ++Index)
	{
		if (UTextBlock* Value = TriggerValues[Index])
		{
			Value->SetFont(NorvaLabUI::MakeMonoFont(View, ENorvaSettingsCoreUITextRole::Caption));
			Value->SetColorAndOpacity(FSlateColor(View.GetColor(ENorvaSettingsCoreUIColorRole::Text)));
		}
		// Labels and values are checked separately, since only BuildDefaultWidgetTree makes their
		// arrays equally long.
		if (TriggerLabels.IsValidIndex(Index))
		{
			SetTextIfChanged(TriggerLabels[Index], TriggerLabel(Index));
		}
		// The row and box arrays are filled by BuildDefaultWidgetTree alone, so without that tree
		// they may be empty and must not be indexed.
		if (!bTreeBuilt)
		{
			continue;
		}
		TriggerRows[Index]->SetHeightOverride(32.f * D);
		TriggerLabelBoxes[Index]->SetWidthOverride(32.f * D);
		TriggerBarBoxes[Index]->SetWidthOverride(160.f * D);
		TriggerBarBoxes[Index]->SetHeightOverride(8.f * D);
		for (UWidget* Spaced : {static_cast<UWidget*>(TriggerBarBoxes[Index]), static_cast<UWidget*>(TriggerValues[Index].Get())})
		{
			if (UHorizontalBoxSlot* Slot = Cast<UHorizontalBoxSlot>(Spaced->Slot))
			{
				Slot->SetPadding(FMargin(Space2, 0.f, 0.f, 0.f));
			}
		}
	}
	if (bTreeBuilt && MouseCross)
	{
		if (UHorizontalBoxSlot* Slot = Cast<UHorizontalBoxSlot>(MouseCross->Slot))
		{
			Slot->SetPadding(FMargin(View.GetSizes().Space4 * D, 0.f, 0.f, 0.f));
		}
	}
}

// The label follows the pad in use: first the text that comes with the family's glyph, then the
// default key name when that text is empty. Every index but 0 means the right trigger.
FText UNorvaLabTriggersAndMouse::TriggerLabel(int32 Index) const
{
	const FKey Key = Index == 0 ? EKeys::Gamepad_LeftTrigger : EKeys::Gamepad_RightTrigger;
	const ENorvaSettingsCoreGamepadFamily Family = GetGamepadFamily();
	const FText Label = ResolveGlyph(Key, ToGlyphFamily(Family), GetThemeView().Theme).Label;
	return Label.IsEmpty() ? NorvaSettingsCore::GetDefaultKeyDisplayName(Key, Family) : Label;
}

void UNorvaLabTriggersAndMouse::NativeConstruct()
{
	Super::NativeConstruct();
	// Construct can run more than once for the same widget, so what was seen in an earlier showing
	// is cleared here.
	bTriggersSeen = false;
	MouseDelta = FVector2D::ZeroVector;
	if (MouseCross)
	{
		MouseCross->SetDelta(FVector2D::ZeroVector);
	}
	// Fills labels and bars before the first tick. The zero frame time makes Update stop ahead of
	// the mouse part, which divides by it.
	Update(0.f);
}

void UNorvaLabTriggersAndMouse::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
	Super::NativeTick(MyGeometry, InDeltaTime);
	Update(InDeltaTime);
}

// Polls the triggers first and the mouse last; the early return between them concerns only the
// mouse, so the bars work without a look action.
void UNorvaLabTriggersAndMouse::Update(float FrameSeconds)
{
	if (TriggerBars.Num() < 2)
	{
		return;
	}
	const APlayerController* Controller = GetOwningPlayer();
	const UPlayerInput* Input = Controller ? Controller->PlayerInput.Get() : nullptr;
	// The number shows this raw reading as it is, while the bar gets the value clamped to 0..1.
	const float Raw[2] = {Input ? Input->GetRawKeyValue(EKeys::Gamepad_LeftTriggerAxis) : 0.f,
		Input ? Input->GetRawKeyValue(EKeys::Gamepad_RightTriggerAxis) : 0.f};
	const float Values[2] = {FMath::Clamp(Raw[0], 0.f, 1.f), FMath::Clamp(Raw[1], 0.f, 1.f)};
	// A pull past 0.01 sets the flag until the next construct, so a released trigger keeps its
	// number and later ticks skip the device search.
	if (Values[0] > 0.01f || Values[1] > 0.01f)
	{
		bTriggersSeen = true;
	}
	bool bPresent = bTriggersSeen;
	if (!bPresent && Controller)
	{
		// A connected pad counts before its triggers are pressed.
		const IPlatformInputDeviceMapper& Mapper = IPlatformInputDeviceMapper::Get();
		// Without a local player the search falls back to user 0.
		const ULocalPlayer* Player = Controller->GetLocalPlayer();
		TArray<FInputDeviceId> Devices;
		Mapper.GetAllInputDevicesForUser(Mapper.GetPlatformUserForUserIndex(Player ? Player->GetControllerId() : 0), Devices);
		for (const FInputDeviceId& Device : Devices)
		{
			// The platform's default device does not count; any other valid device of this user
			// makes the trigger values show.
			bPresent |= Device.IsValid() && Device != Mapper.GetDefaultInputDevice();
		}
	}
	for (int32 Index = 0; Index < 2; ++Index)
	{
		if (TriggerBars[Index])
		{
			// With no pad present the bar rests at 0 and the number is collapsed, which also gives
			// up its space.
			TriggerBars[Index]->SetFraction(bPresent ? Values[Index] : 0.f);
		}
		if (UTextBlock* Value = TriggerValues.IsValidIndex(Index) ? TriggerValues[Index].Get() : nullptr)
		{
			SetTextIfChanged(Value, FText::FromString(FString::Printf("%.2f", Raw[Index])));
			const ESlateVisibility Shown = bPresent ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed;
			// Compared first, as this runs each tick and the visibility seldom changes.
			if (Value->GetVisibility() != Shown)
			{
				Value->SetVisibility(Shown);
			}
		}
		if (TriggerLabels.IsValidIndex(Index))
		{
			// Asked again on each update because the gamepad family can change while the widget is
			// up.
			SetTextIfChanged(TriggerLabels[Index], TriggerLabel(Index));
		}
	}

	const UEnhancedPlayerInput* Enhanced = Cast<UEnhancedPlayerInput>(Input);
	const UInputAction* Look = UNorvaLabGameSettings::Get()->LookAction.Get();
	// A frame time of zero would be a division by zero further down.
	if (!Enhanced || !Look || FrameSeconds <= 0.f)
	{
		return;
	}
	// Only raw mouse movement updates the cross. A stick bound to the same look action leaves it
	// alone, and a mouse at rest leaves the last stroke standing.
	if (FMath::Abs(Input->GetRawKeyValue(EKeys::MouseX)) > 0.0001f || FMath::Abs(Input->GetRawKeyValue(EKeys::MouseY)) > 0.0001f)
	{
		// At 60 frames a second a frame allows 180 / 60 = 3 units, so a look value of 1.5 draws
		// half the radius; SetDelta cuts anything beyond 3.
		const FVector Value = Enhanced->GetActionValue(Look).GetAxis3D();
		MouseDelta = FVector2D(Value.X, Value.Y);
		if (MouseCross)
		{
			// About 180 units a second fill the cross.
			MouseCross->SetDelta(FVector2D(Value.X / (FrameSeconds * 180.0), Value.Y / (FrameSeconds * 180.0)));
		}
	}
}

// Input tester -----------------------------------------------------------------------------------------------------------

void UNorvaLabInputTester::BuildDefaultWidgetTree()
{
	// Other methods find widgets by this nesting: ApplyTheme takes the Plate's parent as the size
	// box and that box's slot in the overlay, and StretchRowArea takes RowFade's parent as the
	// column. Wrapping one of them in another widget quietly switches that styling off.
	UOverlay* Root = Construct<UOverlay>(WidgetTree, TEXT("Root"));
	WidgetTree->RootWidget = Root;
	USizeBox* PlateBox = Construct<USizeBox>(WidgetTree, TEXT("PlateBox"));
	UOverlaySlot* PlateSlot = Root->AddChildToOverlay(PlateBox);
	PlateSlot->SetHorizontalAlignment(HAlign_Left);
	PlateSlot->SetVerticalAlignment(VAlign_Fill);
	Plate = Construct<UBorder>(WidgetTree, TEXT("Plate"));
	PlateBox->SetContent(Plate);
	UVerticalBox* Column = Construct<UVerticalBox>(WidgetTree, TEXT("Column"));
	Plate->SetContent(Column);

	UNorvaSettingsCoreUIText* Title = MakeText(WidgetTree, TEXT("TitleText"), ENorvaSettingsCoreUITextRole::Title, ENorvaSettingsCoreUIColorRole::Text);
	Title->SetText(LOCTEXT("Title", "Input Tester"));
	TitleText = Title;
	AddToVerticalBox(Column, Title, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	DeviceText = MakeText(WidgetTree, TEXT("DeviceText"), ENorvaSettingsCoreUITextRole::Caption, ENorvaSettingsCoreUIColorRole::TextMuted);
	AddToVerticalBox(Column, DeviceText, FMargin(0.f, 4.f, 0.f, 12.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);

	RowScroll = Construct<UScrollBox>(WidgetTree, TEXT("RowScroll"));
	// No bar is shown; ScrollRowIntoView moves the list to the row that has just become active.
	RowScroll->SetScrollBarVisibility(ESlateVisibility::Collapsed);
	// The wheel keeps reaching the game.
	RowScroll->SetConsumeMouseWheel(EConsumeMouseWheel::Never);
	RowList = Construct<UVerticalBox>(WidgetTree, TEXT("RowList"));
	if (UScrollBoxSlot* ListSlot = Cast<UScrollBoxSlot>(RowScroll->AddChild(RowList)))
	{
		ListSlot->SetHorizontalAlignment(HAlign_Fill);
	}
	RowFade = Construct<UNorvaSettingsCoreUIEdgeFade>(WidgetTree, TEXT("RowFade"));
	RowFade->SetFade(ENorvaSettingsCoreUIColorRole::Surface, 24.f);
	RowFade->SetContent(RowScroll);
	// Automatic is only the starting rule; StretchRowArea replaces it on the Slate slot.
	AddToVerticalBox(Column, RowFade, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	PartList = Construct<UVerticalBox>(WidgetTree, TEXT("PartList"));
	AddToVerticalBox(Column, PartList, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	TriggersAndMouse = Construct<UNorvaLabTriggersAndMouse>(WidgetTree, TEXT("TriggersAndMouse"));
	AddToVerticalBox(Column, TriggersAndMouse, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
}

void UNorvaLabInputTester::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	// Synchronizing can put the slot's own size rule back, so the stretch is applied again after
	// it.
	StretchRowArea();
}

TSharedRef<SWidget> UNorvaLabInputTester::RebuildWidget()
{
	// Super comes first because it creates the Slate widgets that StretchRowArea looks up.
	TSharedRef<SWidget> Built = Super::RebuildWidget();
	StretchRowArea();
	return Built;
}

// Lets the row area start at its content's height and then grow or shrink with the column. With
// more rows than fit, the list gives way and the parts below it stay on the plate. The rule is set
// directly on the Slate slot, so it has to be repeated whenever that slot is rebuilt or
// synchronized.
void UNorvaLabInputTester::StretchRowArea()
{
	UVerticalBox* Column = RowFade ? Cast<UVerticalBox>(RowFade->GetParent()) : nullptr;
	const TSharedPtr<SWidget> Box = Column ? Column->GetCachedWidget() : nullptr;
	const TSharedPtr<SWidget> Fade = RowFade ? RowFade->GetCachedWidget() : nullptr;
	// Properties can be synchronized before any Slate widget exists; there is nothing to stretch
	// yet.
	if (!Box || !Fade)
	{
		return;
	}
	// The cast is unchecked and holds because Box is the cached widget of a UVerticalBox, which
	// builds an SVerticalBox.
	SVerticalBox& Slate = static_cast<SVerticalBox&>(*Box);
	for (int32 Index = 0; Index < Slate.NumSlots(); ++Index)
	{
		if (Slate.GetSlot(Index).GetWidget() == Fade)
		{
			Slate.GetSlot(Index).SetSizeToContent(1.f, 1.f);
		}
	}
}

void UNorvaLabInputTester::NativeConstruct()
{
	Super::NativeConstruct();
	if (TriggersAndMouse)
	{
		// Handed on first, so that the child reads the same player as the rows.
		TriggersAndMouse->SetOwningPlayerIndex(OwningPlayerIndex);
	}
	// Rows are made from the mappings as they stand now. Ticks refresh state and values but add no
	// rows, so a changed mapping needs another RebuildRows.
	RebuildRows();
	BuildProductParts();
}

void UNorvaLabInputTester::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
	Super::NativeTick(MyGeometry, InDeltaTime);
	RefreshDeviceLine();
	UpdateRows();
}

UEnhancedPlayerInput* UNorvaLabInputTester::GetPlayerInput() const { return PlayerInputOf(*this); }

// Drops the IA_ prefix, then everything up to the last underscore, and splits the rest into words:
// IA_Lab_MoveForward becomes "Move Forward". Actions that differ only before the last underscore
// get the same name.
FString UNorvaLabInputTester::GetActionDisplayName(const UInputAction* Action)
{
	FString Name = Action ? Action->GetName() : FString();
	if (Name.StartsWith("IA_", ESearchCase::IgnoreCase))
	{
		Name.RightChopInline(3);
	}
	int32 Underscore = INDEX_NONE;
	if (Name.FindLastChar('_', Underscore) && Underscore > 0)
	{
		Name.RightChopInline(Underscore + 1);
	}
	return FName::NameToDisplayString(Name, false);
}

// Joins an action's keyboard and mouse keys into one line, or returns empty text when a single key
// glyph says it better. RebuildRows takes the empty result as the sign to draw that glyph.
FText UNorvaLabInputTester::KeysText(const TArray<FKey>& Keys)
{
	TArray<FKey> Sorted = Keys;
	Sorted.StableSort([](const FKey& A, const FKey& B) { return KeyRank(A) < KeyRank(B); });
	bool bMouse = false;
	TArray<FString> Words;
	for (const FKey& Key : Sorted)
	{
		// All mouse movement and wheel axes merge into one word, added after the loop.
		if (Key == EKeys::Mouse2D || Key == EKeys::MouseX || Key == EKeys::MouseY || Key == EKeys::MouseWheelAxis)
		{
			bMouse = true;
			continue;
		}
		FText Word;
		// Plain mouse buttons skip the character lookup and go straight to their spoken name;
		// other keys use that name only when they have no character.
		if (!Key.IsMouseButton() || Key.IsAxis1D() || Key.IsAxis2D())
		{
			Word = NorvaSettingsCore::GetKeyCharacterText(Key);
		}
		if (Word.IsEmpty())
		{
			Word = GetSpokenKeyText(Key, ENorvaSettingsCoreGamepadFamily::Generic);
		}
		const FString Text = Word.ToString();
		// Keys that read the same, ignoring case, are listed once, so they also count once in the
		// test for two words below.
		if (!Text.IsEmpty() && !Words.ContainsByPredicate([&Text](const FString& Kept) { return Kept.Equals(Text, ESearchCase::IgnoreCase); }))
		{
			Words.Add(Text);
		}
	}
	if (bMouse)
	{
		// Mouse goes to the front and is enough by itself, so a lone mouse axis gives "Mouse" and
		// not a glyph.
		Words.Insert(LOCTEXT("Mouse", "Mouse").ToString(), 0);
	}
	else if (Words.Num() < 2)
	{
		// One word or none: an action mapped only to Space ends here, while D, W, A, S on a QWERTY
		// layout goes on to read "W A S D".
		return FText::GetEmpty();
	}
	return FText::FromString(FString::Join(Words, TEXT(" ")));
}

FText UNorvaLabInputTester::ValueOf(const UInputAction* Action) const
{
	if (!Action || Action->ValueType == EInputActionValueType::Boolean)
	{
		return FText::GetEmpty();
	}
	const UEnhancedPlayerInput* Input = GetPlayerInput();
	// An inactive action shows zero, not the last value it had. Input is only dereferenced after
	// IsActive has found it valid.
	const FVector Value = IsActive(Input, Action) ? Input->GetActionValue(Action).GetAxis3D() : FVector::ZeroVector;
	// Noise below half a hundredth shows as 0 (and never as "-0.00").
	const auto Shown = [](double Component) { return FMath::Abs(Component) < 0.005 ? 0.0 : Component; };
	if (Action->ValueType == EInputActionValueType::Axis1D)
	{
		return FText::FromString(FString::Printf("%.2f", Shown(Value.X)));
	}
	// Three-axis actions arrive here too and show X and Y only.
	return FText::FromString(FString::Printf("%.2f, %.2f", Shown(Value.X), Shown(Value.Y)));
}

void UNorvaLabInputTester::RebuildRows()
{
	if (RowList)
	{
		RowList->ClearChildren();
	}
	// Cleared ahead of the checks below, so that a missing player input leaves no rows pointing at
	// removed widgets.
	Rows.Empty();
	RowWidgets.Empty();
	const UEnhancedPlayerInput* Input = GetPlayerInput();
	if (!Input || !RowList)
	{
		return;
	}

	// The actions in order of first appearance, with their keys.
	struct FActionKeys
	{
		// Keyboard and mouse keys are all kept for KeysText, but only the first gamepad key, since
		// a row has room for one pad glyph.
		UInputAction* Action = nullptr;
		TArray<FKey> KeyboardMouse;
		FKey Gamepad;
	};
	TArray<FActionKeys> Actions;
	for (const FEnhancedActionKeyMapping& Mapping : Input->GetEnhancedActionMappings())
	{
		UInputAction* Action = const_cast<UInputAction*>(Mapping.Action.Get());
		if (!Action)
		{
			continue;
		}
		FActionKeys* Entry = Actions.FindByPredicate([Action](const FActionKeys& Known) { return Known.Action == Action; });
		if (!Entry)
		{
			// The entry points into the array and is good only until the next add, so it is looked
			// up afresh for each mapping.
			Entry = &Actions.AddDefaulted_GetRef();
			Entry->Action = Action;
		}
		if (Mapping.Key.IsGamepadKey())
		{
			if (!Entry->Gamepad.IsValid())
			{
				Entry->Gamepad = Mapping.Key;
			}
		}
		else if (!Mapping.Key.IsTouch())
		{
			// Touch keys are left out, yet the action already has its entry: one mapped only to
			// touch still gets a row, with an empty key box.
			Entry->KeyboardMouse.Add(Mapping.Key);
		}
	}

	const ENorvaSettingsCoreUIGlyphFamily PadFamily = ToGlyphFamily(GetGamepadFamily());
	for (const FActionKeys& Entry : Actions)
	{
		FNorvaLabTesterRow Row;
		Row.Action = Entry.Action;
		const bool bValueLine = Entry.Action->ValueType != EInputActionValueType::Boolean;
		Row.Root = Construct<USizeBox>(WidgetTree);
		Row.Background = Construct<UBorder>(WidgetTree);
		Row.Background->SetPadding(FMargin(8.f, 0.f, 8.f, 0.f));
		Row.Background->SetVerticalAlignment(VAlign_Center);
		Row.Root->SetContent(Row.Background);
		UVerticalBox* Lines = Construct<UVerticalBox>(WidgetTree);
		Row.Background->SetContent(Lines);

		UHorizontalBox* Line = Construct<UHorizontalBox>(WidgetTree);
		AddToVerticalBox(Lines, Line, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
		Row.NameText = MakeText(WidgetTree, nullptr, ENorvaSettingsCoreUITextRole::Label, ENorvaSettingsCoreUIColorRole::Text);
		Row.NameText->SetText(FText::FromString(GetActionDisplayName(Entry.Action)));
		AddToHorizontalBox(Line, Row.NameText, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
		AddToHorizontalBox(Line, Construct<USpacer>(WidgetTree), FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Center);
		Row.KeyBox = Construct<UHorizontalBox>(WidgetTree);
		AddToHorizontalBox(Line, Row.KeyBox, FMargin(8.f, 0.f, 0.f, 0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
		Row.StateText = MakeText(WidgetTree, nullptr, ENorvaSettingsCoreUITextRole::Caption, ENorvaSettingsCoreUIColorRole::Text);
		AddToHorizontalBox(Line, Row.StateText, FMargin(12.f, 0.f, 0.f, 0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
		Row.Pin = Construct<UNorvaLabPinIcon>(WidgetTree);
		Row.Pin->Size = 12.f;
		Row.Pin->Shape = ENorvaLabCardShape::IdleRing;
		AddToHorizontalBox(Line, Row.Pin, FMargin(8.f, 0.f, 0.f, 0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Center);

		if (Entry.KeyboardMouse.Num() > 0)
		{
			const FText Keys = KeysText(Entry.KeyboardMouse);
			UWidget* Shown = nullptr;
			if (Keys.IsEmpty())
			{
				UNorvaSettingsCoreUIGlyph* Glyph = Construct<UNorvaSettingsCoreUIGlyph>(WidgetTree);
				// KeysText found fewer than two words, so the first key stands for them; the count
				// check above makes index 0 valid.
				Glyph->SetKey(Entry.KeyboardMouse[0], ENorvaSettingsCoreUIGlyphFamily::KeyboardMouse);
				Shown = Glyph;
			}
			else
			{
				UNorvaSettingsCoreUIText* Text = MakeText(WidgetTree, nullptr, ENorvaSettingsCoreUITextRole::Caption, ENorvaSettingsCoreUIColorRole::Text);
				Text->SetText(Keys);
				Shown = Text;
			}
			AddToHorizontalBox(Row.KeyBox, Shown, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
		}
		if (Entry.Gamepad.IsValid())
		{
			UNorvaSettingsCoreUIGlyph* Glyph = Construct<UNorvaSettingsCoreUIGlyph>(WidgetTree);
			Glyph->SetKey(Entry.Gamepad, PadFamily);
			// The gap is needed only when a keyboard glyph or text stands before the pad glyph.
			const float Left = Row.KeyBox->GetChildrenCount() > 0 ? 8.f : 0.f;
			AddToHorizontalBox(Row.KeyBox, Glyph, FMargin(Left, 0.f, 0.f, 0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
		}
		RowWidgets.Append({Row.Root, Row.Background, Row.NameText, Row.KeyBox, Row.StateText, Row.Pin});

		if (bValueLine)
		{
			// The hidden pair under the state column keeps the value under it.
			UHorizontalBox* ValueLine = Construct<UHorizontalBox>(WidgetTree);
			AddToVerticalBox(Lines, ValueLine, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
			AddToHorizontalBox(ValueLine, Construct<USpacer>(WidgetTree), FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Center);
			// A set ValueText also marks a row as having two lines; ApplyTheme gives such a row 64
			// units of height in place of 44.
			Row.ValueText = Construct<UTextBlock>(WidgetTree);
			AddToHorizontalBox(ValueLine, Row.ValueText, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
			Row.ValueStateText = MakeText(WidgetTree, nullptr, ENorvaSettingsCoreUITextRole::Caption, ENorvaSettingsCoreUIColorRole::Text);
			// Hidden, unlike collapsed, still takes up space. UpdateRows writes the same state
			// here as in StateText, so both columns stay equally wide.
			Row.ValueStateText->SetVisibility(ESlateVisibility::Hidden);
			AddToHorizontalBox(ValueLine, Row.ValueStateText, FMargin(12.f, 0.f, 0.f, 0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
			// Needs the size and padding of the real pin above it. It is kept out of the row,
			// since no later step touches it.
			UNorvaLabPinIcon* Spare = Construct<UNorvaLabPinIcon>(WidgetTree);
			Spare->Size = 12.f;
			Spare->Shape = ENorvaLabCardShape::IdleRing;
			Spare->SetVisibility(ESlateVisibility::Hidden);
			AddToHorizontalBox(ValueLine, Spare, FMargin(8.f, 0.f, 0.f, 0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Center);
			RowWidgets.Append({Row.ValueText, Row.ValueStateText});
		}
		AddToVerticalBox(RowList, Row.Root, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
		// Adds a copy, so every widget pointer has to be set before this.
		Rows.Add(Row);
	}
	RefreshDeviceLine();
	// State comes before the theme, because ApplyTheme picks fill and pin shape from bActive. The
	// refresh is asked for even if no state changed, as new rows have no height or colours yet.
	UpdateRows();
	RefreshTheme();
}

void UNorvaLabInputTester::RefreshDeviceLine()
{
	const UNorvaSettingsCoreInputDeviceSubsystem* Devices = UNorvaSettingsCoreInputDeviceSubsystem::Get(GetOwningLocalPlayerOfWidget());
	// Without the device subsystem the line keeps its last text.
	if (!Devices || !DeviceText)
	{
		return;
	}
	FText Line;
	switch (Devices->GetInputMethod())
	{
	case ENorvaSettingsCoreInputMethod::Gamepad:
	{
		FText Family;
		switch (Devices->GetGamepadFamily())
		{
		case ENorvaSettingsCoreGamepadFamily::Xbox: Family = LOCTEXT("Xbox", "Xbox"); break;
		case ENorvaSettingsCoreGamepadFamily::PlayStation: Family = LOCTEXT("PlayStation", "PlayStation"); break;
		case ENorvaSettingsCoreGamepadFamily::Nintendo: Family = LOCTEXT("Nintendo", "Nintendo"); break;
		default: Family = LOCTEXT("Generic", "Generic"); break;
		}
		// The family fills both places, as in "Xbox controller · prompts: Xbox".
		Line = FText::Format(LOCTEXT("Pad", "{0} controller \u00B7 prompts: {0}"), Family);
		break;
	}
	case ENorvaSettingsCoreInputMethod::Touch: Line = LOCTEXT("Touch", "Touch"); break;
	default: Line = LOCTEXT("Keyboard", "Keyboard and mouse"); break;
	}
	SetTextIfChanged(DeviceText, Line);
}

void UNorvaLabInputTester::UpdateRows()
{
	const UEnhancedPlayerInput* Input = GetPlayerInput();
	bool bAnyChanged = false;
	UWidget* TurnedOn = nullptr;
	for (FNorvaLabTesterRow& Row : Rows)
	{
		const bool bActive = IsActive(Input, Row.Action.Get());
		// Compared before the stored flag is overwritten below; the other order would never see a
		// change.
		if (bActive != Row.bActive)
		{
			bAnyChanged = true;
			if (bActive && !TurnedOn)
			{
				// Of several rows that turn on in the same tick, the first in the list is the one
				// scrolled to.
				TurnedOn = Row.Root;
			}
		}
		Row.bActive = bActive;
		const FText State = bActive ? LOCTEXT("On", "On") : FText::GetEmpty();
		SetTextIfChanged(Row.StateText, State);
		// Null for Boolean actions, which SetTextIfChanged passes over.
		SetTextIfChanged(Row.ValueStateText, State);
		if (Row.ValueText)
		{
			SetTextIfChanged(Row.ValueText, ValueOf(Row.Action.Get()));
		}
	}
	if (TurnedOn)
	{
		ScrollRowIntoView(TurnedOn);
	}
	// A theme pass restyles every row, so it runs only on ticks where a state flipped.
	if (bAnyChanged)
	{
		RefreshTheme();
	}
}

// Scrolls just far enough to show a row that has turned on, and not at all when it is already in
// view.
void UNorvaLabInputTester::ScrollRowIntoView(UWidget* RowRoot)
{
	const double Now = TimeSource ? TimeSource() : FPlatformTime::Seconds();
	// At most one scroll starts every half second, so quick presses do not make the list jump. A
	// request inside that time is dropped, not queued.
	if (!RowScroll || !RowList || !RowRoot || (bHasScrolled && Now - LastScrollSeconds < 0.5))
	{
		return;
	}
	// Where the row lies in the scroll content: the heights of the rows before it.
	double Top = 0.0;
	double Height = 0.0;
	bool bFound = false;
	for (int32 Index = 0; Index < RowList->GetChildrenCount(); ++Index)
	{
		UWidget* Child = RowList->GetChildAt(Index);
		if (!Child)
		{
			continue;
		}
		const TSharedPtr<SWidget> Slate = Child->GetCachedWidget();
		// Desired height stands for the laid-out height because rows sit in automatic slots. A row
		// without a Slate widget counts as 0.
		double ChildHeight = Slate ? Slate->GetDesiredSize().Y : 0.0;
		if (const UVerticalBoxSlot* Slot = Cast<UVerticalBoxSlot>(Child->Slot))
		{
			ChildHeight += Slot->Padding.Top + Slot->Padding.Bottom;
		}
		if (Child == RowRoot)
		{
			Height = ChildHeight;
			bFound = true;
			break;
		}
		Top += ChildHeight;
	}
	if (!bFound)
	{
		return;
	}
	// Uses the same 24 units that RowFade is given, here scaled by density.
	const double Margin = 24.0 * GetThemeView().DensityScale;
	const double Offset = RowScroll->GetScrollOffset();
	const double Viewport = RowScroll->GetCachedGeometry().GetLocalSize().Y;
	double Target = Offset;
	// With a margin of 24, a view 300 high and offset 0, a row at 308 of height 44 ends at 352,
	// past 276, so the target is 76. Going up from offset 100, a row at 44 lies above 124 and
	// gives 20.
	if (Top < Offset + Margin)
	{
		Target = Top - Margin;
	}
	else if (Top + Height > Offset + Viewport - Margin)
	{
		Target = Top + Height - (Viewport - Margin);
	}
	// The first row would ask for -24, its top less the margin.
	Target = FMath::Max(Target, 0.0);
	// Returning here leaves the half-second wait unstarted, so a row already in view does not
	// delay a scroll for the next one.
	if (FMath::Abs(Target - Offset) <= 0.5)
	{
		return;
	}
	bHasScrolled = true;
	LastScrollSeconds = Now;
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	// The tween runs over later frames and may outlast the scroll box, so it holds a weak pointer
	// and checks it at each step.
	TWeakObjectPtr<UScrollBox> Scroll = RowScroll.Get();
	FNorvaSettingsCoreUITweens::Play(this, FName("RowScroll"), ENorvaSettingsCoreUITweenKind::Movement, View.GetMotion().DurationStandard,
		View.GetMotion().EaseMove, [Scroll, From = float(Offset), To = float(Target)](float Alpha) {
			if (UScrollBox* Box = Scroll.Get())
			{
				Box->SetScrollOffset(FMath::Lerp(From, To, Alpha));
			}
		});
}

void UNorvaLabInputTester::BuildProductParts()
{
	// Parts are kept when the widget is constructed again; only a run that produced none is tried
	// anew.
	if (!PartList || ProductParts.Num() > 0)
	{
		return;
	}
	const UNorvaLabProductSubsystem* Products = UNorvaLabProductSubsystem::Get(GetOwningPlayer());
	APlayerController* Controller = GetOwningPlayer();
	if (!Products || !Controller)
	{
		return;
	}
	for (const UNorvaLabProduct* Product : Products->GetProducts())
	{
		const TSubclassOf<UUserWidget> Class = Product ? Product->GetTesterPanelClass() : nullptr;
		// A product without a panel class is skipped and the others still get theirs.
		if (!Class || !Class->IsChildOf(UUserWidget::StaticClass()))
		{
			continue;
		}
		UUserWidget* Part = CreateWidget<UUserWidget>(Controller, Class.Get());
		if (!Part)
		{
			continue;
		}
		if (UNorvaSettingsCoreUIUserWidget* Themed = Cast<UNorvaSettingsCoreUIUserWidget>(Part))
		{
			// Set before the part joins the list, so that it already knows its player when it is
			// built there.
			Themed->SetOwningPlayerIndex(OwningPlayerIndex);
		}
		// Neither the part nor its children take the pointer; they only display.
		Part->SetVisibility(ESlateVisibility::HitTestInvisible);
		AddToVerticalBox(PartList, Part, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
		ProductParts.Add(Part);
	}
	// Gives the new parts their gap, which ApplyTheme sets on their slots.
	RefreshTheme();
}

void UNorvaLabInputTester::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	// High contrast adds an outline 2 units wide; otherwise the border has none.
	StyleBorder(Plate, View, ENorvaSettingsCoreUIRadius::Large, View.GetColorWithOpacity(ENorvaSettingsCoreUIColorRole::Surface, 0.92f),
		View.bHighContrast ? View.GetColor(ENorvaSettingsCoreUIColorRole::Outline) : FLinearColor::Transparent, View.bHighContrast ? 2.f : 0.f);
	// Rows are made in code whatever tree is used, so they are styled ahead of the bTreeBuilt
	// check.
	for (FNorvaLabTesterRow& Row : Rows)
	{
		Row.Root->SetHeightOverride((Row.ValueText ? 64.f : 44.f) * D);
		StyleBorder(Row.Background, View, ENorvaSettingsCoreUIRadius::Medium,
			Row.bActive ? View.GetColor(View.GetFocusedFillRole()) : FLinearColor::Transparent, FLinearColor::Transparent, 0.f);
		const ENorvaLabCardShape Shape = Row.bActive ? ENorvaLabCardShape::ActiveDot : ENorvaLabCardShape::IdleRing;
		// The canvas is redrawn only when the shape differs, as a theme pass visits every row.
		if (Row.Pin->Shape != Shape)
		{
			Row.Pin->Shape = Shape;
			Row.Pin->RefreshCanvas();
		}
		if (Row.ValueText)
		{
			Row.ValueText->SetFont(NorvaLabUI::MakeMonoFont(View, ENorvaSettingsCoreUITextRole::Caption));
			Row.ValueText->SetColorAndOpacity(FSlateColor(View.GetColor(ENorvaSettingsCoreUIColorRole::Text)));
		}
	}
	if (!bTreeBuilt)
	{
		return;
	}
	if (USizeBox* PlateBox = Cast<USizeBox>(Plate ? Plate->GetParent() : nullptr))
	{
		PlateBox->SetWidthOverride(480.f * D);
		if (UOverlaySlot* Slot = Cast<UOverlaySlot>(PlateBox->Slot))
		{
			// At least 96 stays free below the plate. With Space2 * D at 8, an inset of 120 gives
			// 128, while one of 50 gives 58 and stays at 96.
			const float Bottom = FMath::Max(96.f, BottomInset > 0.f ? Sizes.Space2 * D + BottomInset : 0.f);
			Slot->SetPadding(FMargin(Sizes.ScreenMargin.Left, 96.f, 0.f, Bottom));
		}
	}
	if (Plate)
	{
		Plate->SetPadding(FMargin(Sizes.Space5 * D));
	}
	TArray<UWidget*> Spaced;
	for (UUserWidget* Part : ProductParts)
	{
		Spaced.Add(Part);
	}
	// May be null; the loop below checks each entry before it reads the slot.
	Spaced.Add(TriggersAndMouse);
	for (UWidget* Part : Spaced)
	{
		if (UVerticalBoxSlot* Slot = Part ? Cast<UVerticalBoxSlot>(Part->Slot) : nullptr)
		{
			Slot->SetPadding(FMargin(0.f, Sizes.Space5 * D, 0.f, 0.f));
		}
	}
}

// Tester action condition ------------------------------------------------------------------------------------------------

bool UNorvaLabTesterActionCondition::AcceptsAction(const FInputActionInstance& /*Instance*/) const
{
	// The answer depends on the dock alone and ignores the action instance. No dock for the bound
	// player means no.
	const UNorvaLabDockSubsystem* Dock = UNorvaLabDockSubsystem::Get(BoundPlayer.Get());
	return Dock && Dock->bInputTesterShown && Dock->GetForm() == ENorvaLabDockForm::Play;
}

FString UNorvaLabTesterActionCondition::GetStatusText() const
{
	// An empty instance will do because AcceptsAction does not read it; if that changes, this call
	// has to pass a real one.
	return FString::Printf("the input tester is %s, waiting for %s while it shows", AcceptsAction(FInputActionInstance()) ? "shown" : "not shown",
		*Action.ToSoftObjectPath().ToString());
}

#undef LOCTEXT_NAMESPACE
