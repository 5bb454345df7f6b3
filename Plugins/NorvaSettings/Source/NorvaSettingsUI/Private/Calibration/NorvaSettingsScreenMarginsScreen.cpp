/*
 * Lets a player set the screen margins while seeing the resulting safe rectangle, drawn as shades,
 * edges and four corner marks behind a card with the setting's row. Dragging a corner mark makes
 * the frame broadcast a share of the screen, which the screen clamps, snaps and writes live to the
 * slider setting. The safe-frame event then repaints the frame, which reads the current insets on
 * each paint. In split screen the frame tries to move to the whole viewport and takes no pointer
 * input. OnEnding undoes what OnShownFirst set up.
 */
#include "Calibration/NorvaSettingsScreenMarginsScreen.h"

#include "Bindings/NorvaSettingEngineDisplayBindings.h"
#include "Blueprint/WidgetTree.h"
#include "Calibration/NorvaSettingsCalibrationLayout.h"
#include "Components/Panels.h"
#include "Components/SafeZone.h"
#include "Components/TextBlock.h"
#include "Definitions/NorvaSetting.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Misc/CoreDelegates.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "NorvaSettingsCoreUISettings.h"
#include "NorvaSettingsUIViewport.h"
#include "Widgets/NorvaSettingsCoreUIBackdrop.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIPromptBar.h"
#include "Widgets/NorvaSettingsCoreUIRegion.h"
#include "Widgets/NorvaSettingsCoreUIRow.h"
#include "Widgets/NorvaSettingsCoreUIShadow.h"
#include "Widgets/NorvaSettingsCoreUISurface.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsScreenMarginsScreen"

namespace
{
using namespace NorvaSettingsUI::CalibrationLayout;

/** The safe rectangle's insets in the frame's local units. */
FMargin LocalSafeInsets(const FGeometry& Geometry)
{
	const float Scale = Geometry.Scale;
	// Local size times Scale is the size in pixels: 960 local units at scale 2 are 1920 pixels.
	return NorvaSettingsUI::GetSafeZoneMargin(Geometry.GetLocalSize() * Scale, Scale);
}

/** The safe rectangle's corners: top-left, top-right, bottom-left, bottom-right. */
TArray<FVector2D> SafeCorners(const FVector2D& Size, const FMargin& Insets)
{
	// The order has to match the Directions array used for painting. A 1920 by 1080 frame with
	// insets of 96 at the sides and 54 above and below gives (96, 54), (1824, 54), (96, 1026) and
	// (1824, 1026).
	return {FVector2D(Insets.Left, Insets.Top), FVector2D(Size.X - Insets.Right, Insets.Top), FVector2D(Insets.Left, Size.Y - Insets.Bottom),
		FVector2D(Size.X - Insets.Right, Size.Y - Insets.Bottom)};
}

void Box(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, double X, double Y, double W, double H,
	const FLinearColor& Color, const FLinearColor& Tint, ESlateDrawEffect Effects)
{
	// An inset of zero gives a shade without area, and large insets can make a size negative; both
	// are skipped.
	if (W > 0.0 && H > 0.0)
	{
		NorvaSettingsCoreUI::DrawRoundedBox(
			Elements, Layer, Geometry.ToPaintGeometry(FVector2D(X, Y), FVector2D(W, H)), Color, 0.f, true, Tint, Effects);
	}
}

/** An L at a corner pointing inward (Direction's signs): a horizontal and a vertical bar, grown by Halo on every side. */
void CornerMark(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2D& At, const FVector2D& Direction,
	double Length, double Thickness, double Halo, const FLinearColor& Color, const FLinearColor& Tint, ESlateDrawEffect Effects)
{
	// A positive direction starts the bar at the corner, a negative one ends it there. For a
	// corner at X 1824 pointing left, with Length 64 and Halo 2, the bar starts at 1758 and is 68
	// wide, so it ends at 1826, one halo past the corner.
	const double HX = Direction.X > 0.0 ? At.X - Halo : At.X - Length - Halo;
	const double HY = Direction.Y > 0.0 ? At.Y - Halo : At.Y - Thickness - Halo;
	Box(Elements, Layer, Geometry, HX, HY, Length + 2.0 * Halo, Thickness + 2.0 * Halo, Color, Tint, Effects);
	// The vertical bar swaps Length and Thickness and shares the corner square with the horizontal
	// one.
	const double VX = Direction.X > 0.0 ? At.X - Halo : At.X - Thickness - Halo;
	const double VY = Direction.Y > 0.0 ? At.Y - Halo : At.Y - Length - Halo;
	Box(Elements, Layer, Geometry, VX, VY, Thickness + 2.0 * Halo, Length + 2.0 * Halo, Color, Tint, Effects);
}
} // namespace

// ---------------------------------------------------------------------------
// The frame

UNorvaSettingsMarginsFrame::UNorvaSettingsMarginsFrame() { SetVisibility(ESlateVisibility::HitTestInvisible); }

void UNorvaSettingsMarginsFrame::SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	const FLinearColor Scrim = View.GetColor(ENorvaSettingsCoreUIColorRole::Scrim);
	const FLinearColor Edge = View.GetColor(ENorvaSettingsCoreUIColorRole::OutlineStrong);
	const FLinearColor Mark = View.GetColor(ENorvaSettingsCoreUIColorRole::Text);
	const FLinearColor HaloColor = View.GetColor(ENorvaSettingsCoreUIColorRole::Backdrop);
	const double Length = 64.0 * D;
	const double Thickness = 6.0 * D;
	const double Halo = 2.0 * D;
	const double E = 2.0 * D;
	// Shades and edges use the first layer, the halos the second and the marks the third.
	InCanvas.SetLayerCount(3);
	// Captures plain values and no pointer to the widget. The insets are read inside the callback,
	// so a repaint is enough to follow a margin change.
	InCanvas.SetOnPaint([=](const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, const FWidgetStyle& Style,
							ESlateDrawEffect Effects) {
		const FLinearColor& Tint = Style.GetColorAndOpacityTint();
		const FVector2D Size = Geometry.GetLocalSize();
		const double W = Size.X;
		const double H = Size.Y;
		const FMargin I = LocalSafeInsets(Geometry);
		const double L = I.Left, T = I.Top, R = I.Right, B = I.Bottom;
		// Shades outside the safe rectangle, then its edges just inside it.
		Box(Elements, Layer, Geometry, 0.0, 0.0, W, T, Scrim, Tint, Effects);
		Box(Elements, Layer, Geometry, 0.0, H - B, W, B, Scrim, Tint, Effects);
		// The side shades span only the height between the top and bottom ones. Overlapping them
		// would darken the corners if the scrim is translucent.
		Box(Elements, Layer, Geometry, 0.0, T, L, H - B - T, Scrim, Tint, Effects);
		Box(Elements, Layer, Geometry, W - R, T, R, H - B - T, Scrim, Tint, Effects);
		Box(Elements, Layer, Geometry, L, T, W - R - L, E, Edge, Tint, Effects);
		Box(Elements, Layer, Geometry, L, H - B - E, W - R - L, E, Edge, Tint, Effects);
		Box(Elements, Layer, Geometry, L, T, E, H - B - T, Edge, Tint, Effects);
		Box(Elements, Layer, Geometry, W - R - E, T, E, H - B - T, Edge, Tint, Effects);

		const TArray<FVector2D> Corners = SafeCorners(Size, I);
		const FVector2D Directions[4] = {FVector2D(1.0, 1.0), FVector2D(-1.0, 1.0), FVector2D(1.0, -1.0), FVector2D(-1.0, -1.0)};
		// All halos go below all marks, so when the corners come close together no halo covers a
		// neighbour's mark.
		for (int32 Index = 0; Index < 4; ++Index)
		{
			CornerMark(Elements, Layer + 1, Geometry, Corners[Index], Directions[Index], Length, Thickness, Halo, HaloColor, Tint, Effects);
		}
		for (int32 Index = 0; Index < 4; ++Index)
		{
			CornerMark(Elements, Layer + 2, Geometry, Corners[Index], Directions[Index], Length, Thickness, 0.0, Mark, Tint, Effects);
		}
	});
}

void UNorvaSettingsMarginsFrame::SetupPointer(SNorvaSettingsCoreUICanvas& InCanvas)
{
	// A valid handle means the event is already bound, so a repeated setup does not subscribe
	// twice. ReleaseSlateResources resets it, which lets a rebuilt canvas bind again.
	if (!SafeFrameHandle.IsValid())
	{
		SafeFrameHandle = FCoreDelegates::OnSafeFrameChangedEvent.AddWeakLambda(this, [this]() { RefreshCanvas(); });
	}
	// The canvas may outlive this object, so its handlers hold a weak pointer and look it up on
	// each call.
	TWeakObjectPtr<UNorvaSettingsMarginsFrame> Weak(this);
	// Wraps a member function as a canvas handler that answers Unhandled once the frame is gone.
	auto Forward = [Weak](FReply (UNorvaSettingsMarginsFrame::*Handler)(const FGeometry&, const FPointerEvent&)) {
		return [Weak, Handler](const FGeometry& Geometry, const FPointerEvent& Event) {
			UNorvaSettingsMarginsFrame* Frame = Weak.Get();
			return Frame ? (Frame->*Handler)(Geometry, Event) : FReply::Unhandled();
		};
	};
	InCanvas.SetPointerHandlers(Forward(&UNorvaSettingsMarginsFrame::HandlePress), Forward(&UNorvaSettingsMarginsFrame::HandleMove),
		Forward(&UNorvaSettingsMarginsFrame::HandleRelease));
	// A capture taken away (focus lost, another captor) ends the drag as a release would.
	InCanvas.SetCaptureLostHandler([Weak]() {
		if (UNorvaSettingsMarginsFrame* Frame = Weak.Get())
		{
			Frame->EndDrag();
		}
	});
}

void UNorvaSettingsMarginsFrame::ReleaseSlateResources(bool bReleaseChildren)
{
	FCoreDelegates::OnSafeFrameChangedEvent.Remove(SafeFrameHandle);
	SafeFrameHandle.Reset();
	// A canvas built later must not continue a drag begun on this one.
	bDragging = false;
	Super::ReleaseSlateResources(bReleaseChildren);
}

// Turns a pointer position into a margin share: the distance to the nearest side on each axis as a
// part of that axis, and the larger of the two. In a 1920 by 1080 frame the point (1824, 162) is
// 96 / 1920 = 0.05 from the right and 162 / 1080 = 0.15 from the top, so the share is 0.15.
float UNorvaSettingsMarginsFrame::GetDragShare(const FVector2D& Local, const FVector2D& Size)
{
	// Written as negated tests so that NaN sizes are refused along with zero and negative ones,
	// before the divisions below.
	if (!(Size.X > 0.0) || !(Size.Y > 0.0))
	{
		return 0.f;
	}
	const double FromSideX = Local.X >= Size.X / 2.0 ? Size.X - Local.X : Local.X;
	const double FromSideY = Local.Y >= Size.Y / 2.0 ? Size.Y - Local.Y : Local.Y;
	// A pointer dragged outside the frame gives negative distances, which become 0. The centre
	// would give 0.5 and is held at 0.45.
	return float(FMath::Clamp(FMath::Max(FromSideY / Size.Y, FromSideX / Size.X), 0.0, 0.45));
}

// Starts a drag only for the left button and only within CornerReach of a corner on both axes. Any
// other press is left unhandled.
FReply UNorvaSettingsMarginsFrame::HandlePress(const FGeometry& Geometry, const FPointerEvent& Event)
{
	if (!bInteractive || Event.GetEffectingButton() != EKeys::LeftMouseButton)
	{
		return FReply::Unhandled();
	}
	const FVector2D Local = Geometry.AbsoluteToLocal(Event.GetScreenSpacePosition());
	// The corners are worked out afresh from the current insets, so the grab areas sit where the
	// marks are painted.
	for (const FVector2D& Corner : SafeCorners(Geometry.GetLocalSize(), LocalSafeInsets(Geometry)))
	{
		if (FMath::Abs(Local.X - Corner.X) <= CornerReach && FMath::Abs(Local.Y - Corner.Y) <= CornerReach)
		{
			// The canvas captures the mouse for a handled press, so the release reaches this frame wherever it happens.
			bDragging = true;
			return FReply::Handled();
		}
	}
	return FReply::Unhandled();
}

FReply UNorvaSettingsMarginsFrame::HandleMove(const FGeometry& Geometry, const FPointerEvent& Event)
{
	if (!bDragging)
	{
		return FReply::Unhandled();
	}
	if (!Event.IsMouseButtonDown(EKeys::LeftMouseButton))
	{
		// The button came up where no release reached the frame: the drag is over.
		EndDrag();
		// Since the release went elsewhere, this reply has to give the mouse capture back itself.
		return FReply::Handled().ReleaseMouseCapture();
	}
	// The frame does not move its own marks. The listener changes the setting, and the marks
	// follow when the safe frame changes.
	OnMarginDragged.Broadcast(GetDragShare(Geometry.AbsoluteToLocal(Event.GetScreenSpacePosition()), Geometry.GetLocalSize()));
	return FReply::Handled();
}

FReply UNorvaSettingsMarginsFrame::HandleRelease(const FGeometry& /*Geometry*/, const FPointerEvent& /*Event*/)
{
	if (!bDragging)
	{
		return FReply::Unhandled();
	}
	EndDrag();
	return FReply::Handled();
}

// ---------------------------------------------------------------------------
// The screen

void UNorvaSettingsScreenMarginsScreen::CollectSettings(const FNorvaSettingsPlayerView& View, TArray<UNorvaSetting*>& OutSettings)
{
	OutSettings.Add(FindSettingWithBinding(View, UNorvaSettingScreenMarginsBinding::StaticClass()));
}

bool UNorvaSettingsScreenMarginsScreen::CanBegin(const FNorvaSettingsPlayerView& View) const
{
	const UNorvaSetting* Margins = FindSettingWithBinding(View, UNorvaSettingScreenMarginsBinding::StaticClass());
	// The null test comes first because the two queries need a setting. One that is missing,
	// hidden or disabled keeps the screen from starting.
	return Margins && View.IsSettingVisible(Margins) && View.IsSettingEnabled(Margins);
}

FText UNorvaSettingsScreenMarginsScreen::GetTitleText() const { return LOCTEXT("Title", "Screen Margins"); }

FText UNorvaSettingsScreenMarginsScreen::GetInstructionText() const
{
	return LOCTEXT("Instruction", "Increase the margins until you can see all four corner marks in full.");
}

FText UNorvaSettingsScreenMarginsScreen::GetTipText() const { return LOCTEXT("Note", "The game's interface stays inside the frame."); }

void UNorvaSettingsScreenMarginsScreen::BuildDefaultWidgetTree()
{
	using namespace NorvaSettingsCoreUI;
	UOverlay* Root = WidgetTree->ConstructWidget<UOverlay>(UOverlay::StaticClass(), FName("MarginsRoot"));
	WidgetTree->RootWidget = Root;

	// Children of an overlay paint in the order they are added: the dimmed backdrop, the frame on
	// it, then the card's content on top.
	Backdrop = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIBackdrop>(UNorvaSettingsCoreUIBackdrop::StaticClass(), FName("Backdrop"));
	Backdrop->SetMode(ENorvaSettingsCoreUIBackdropMode::Dim);
	Place(Root->AddChildToOverlay(Backdrop), FMargin(0.f), HAlign_Fill, VAlign_Fill);
	Frame = WidgetTree->ConstructWidget<UNorvaSettingsMarginsFrame>(UNorvaSettingsMarginsFrame::StaticClass(), FName("Frame"));
	Place(Root->AddChildToOverlay(Frame), FMargin(0.f), HAlign_Fill, VAlign_Fill);

	// Only the card itself may take the pointer from the frame below.
	const FSafeContent Parts = AddSafeContent(*WidgetTree, *Root, "Margins");
	Region = Parts.Region;
	ContentFrame = Parts.Content;

	UNorvaSettingsCoreUIShadow* Shadow = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIShadow>(UNorvaSettingsCoreUIShadow::StaticClass(), FName("CardShadow"));
	Shadow->SetElevation(2);
	// LayoutForArea pads the content frame's child 0 with the screen margin, so the shadow holding
	// the card has to be added before the back button.
	Place(ContentFrame->AddChildToOverlay(Shadow), FMargin(0.f), HAlign_Center, VAlign_Center);
	UNorvaSettingsCoreUISurface* Surface = WidgetTree->ConstructWidget<UNorvaSettingsCoreUISurface>(UNorvaSettingsCoreUISurface::StaticClass(), FName("Card"));
	Surface->SetFillRole(ENorvaSettingsCoreUIColorRole::Surface);
	Surface->SetRadius(ENorvaSettingsCoreUIRadius::Large);
	Shadow->SetContent(Surface);
	Card = Surface;
	CardBox = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass(), FName("CardBox"));
	Surface->SetContent(CardBox);
	UVerticalBox* Column = WidgetTree->ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), FName("CardColumn"));
	CardBox->SetContent(Column);

	BuildHeader(Column);
	AddToVerticalBox(Column, BuildRowSlot(), FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	PromptBar = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIPromptBar>(UNorvaSettingsCoreUIPromptBar::StaticClass(), FName("PromptBar"));
	AddToVerticalBox(Column, PromptBar, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Fill);

	Place(ContentFrame->AddChildToOverlay(BuildTouchBackButton()), FMargin(0.f), HAlign_Left, VAlign_Top);
}

void UNorvaSettingsScreenMarginsScreen::LayoutForArea(const FNorvaSettingsCoreUIArea& Area, const FNorvaSettingsCoreUIThemeView& View)
{
	const float D = View.DensityScale;
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	const bool bMeasured = IsMeasured(Area);
	const bool bTiny = bMeasured && Area.Height == ENorvaSettingsCoreUIHeightClass::Tiny;
	const bool bNotTall = bTiny || (bMeasured && Area.Height != ENorvaSettingsCoreUIHeightClass::Tall);

	const FMargin Margin = GetScreenMargin(Area, View);
	float Available = GetContentWidth(Area, Margin);
	float Padding = Sizes.Space4 * D;
	// The tiniest height class uses the full width with slim padding. Otherwise the card is at
	// most a dialog wide with a padding of 40 units.
	if (!bTiny)
	{
		Padding = 40.f * D;
		Available = FMath::Min(Sizes.DialogWidth * D, Available);
	}
	// The width left inside the padding, never negative. At a density of 1, a card 700 wide leaves
	// 700 - 80 = 620, which is below the 640 limit, while one of 800 leaves 720, which is not.
	const float Inner = FMath::Max(Available - 2.f * Padding, 0.f);
	if (UNorvaSettingsCoreUIRow* ShownRow = GetRowWidget())
	{
		ShownRow->SetValueLayout(Inner < 640.f, 0.f);
	}
	// Limited to the padding, so the prompts cannot reach past the card's edge. The bar's
	// available width grows by the same amount on both sides as the negative margins set at the
	// end.
	const float PromptInset = bTiny ? 0.f : FMath::Min(Sizes.Space4 * D, Padding);
	if (PromptBar)
	{
		PromptBar->SetAvailableWidth(Inner + 2.f * PromptInset);
	}
	if (!bTreeBuilt)
	{
		return;
	}
	LayoutRegion(Region, Area, View);
	if (ContentFrame && ContentFrame->GetChildrenCount() > 0)
	{
		SetPadding(ContentFrame->GetChildAt(0), Margin);
	}
	SetPadding(TouchBackButton, FMargin(Margin.Left - Sizes.Space5 * D, Margin.Top, 0.f, 0.f));
	if (UNorvaSettingsCoreUISurface* Surface = Cast<UNorvaSettingsCoreUISurface>(Card))
	{
		Surface->SetPadding(FMargin(Padding));
	}
	if (CardBox)
	{
		// Only the inner width is set here, because the surface adds its padding around this box.
		CardBox->SetWidthOverride(Inner);
	}
	const UWidget* Lead = GetLeadRow();
	SetTopGap(InstructionText, Lead, bTiny ? 0.f : Sizes.Space4 * D);
	SetTopGap(TipText, Lead, Sizes.Space3 * D);
	SetTopGap(RowSlot, Lead, (bTiny ? Sizes.Space3 : Sizes.Space5) * D);
	// Negative sides let the prompts reach into the card's padding.
	SetPadding(PromptBar, FMargin(-PromptInset, (bNotTall ? Sizes.Space5 : Sizes.Space7) * D, -PromptInset, 0.f));
}

// Decides once how the frame is used: with a single local player it becomes draggable in place,
// with several it is only shown, if possible over the whole display.
void UNorvaSettingsScreenMarginsScreen::OnShownFirst()
{
	if (!Frame)
	{
		return;
	}
	const ULocalPlayer* Player = GetOwningLocalPlayer();
	const UGameInstance* GameInstance = Player ? Player->GetGameInstance() : nullptr;
	if (GameInstance && GameInstance->GetLocalPlayers().Num() > 1)
	{
		// In split screen the frame shows the whole display's safe zone, over every player's part of it.
		UPanelWidget* OldParent = Frame->GetParent();
		Frame->RemoveFromParent();
		bFrameOnViewport = NorvaSettingsUI::ShowOnScreen(Frame, UNorvaSettingsCoreUISettings::Get()->GetViewportZOrder() + 10);
		// If the frame could not be put on the viewport it goes back to its old parent. Its former
		// slot is gone, so the fill alignment has to be set again.
		if (!bFrameOnViewport && OldParent)
		{
			if (UOverlay* Overlay = Cast<UOverlay>(OldParent))
			{
				Place(Overlay->AddChildToOverlay(Frame), FMargin(0.f), HAlign_Fill, VAlign_Fill);
			}
			else
			{
				OldParent->AddChild(Frame);
			}
		}
		Frame->bInteractive = false;
		Frame->SetVisibility(ESlateVisibility::HitTestInvisible);
		return;
	}
	Frame->bInteractive = true;
	// The constructor made the frame invisible to hit tests, so without this no press would reach
	// it.
	Frame->SetVisibility(ESlateVisibility::Visible);
	DragHandle = Frame->OnMarginDragged.AddWeakLambda(this, [this](float Share) { HandleMarginDragged(Share); });
}

// Stops the drag listener before the frame goes away. In split screen no listener was bound and
// the handle matches nothing.
void UNorvaSettingsScreenMarginsScreen::OnEnding()
{
	if (Frame)
	{
		Frame->OnMarginDragged.Remove(DragHandle);
		Frame->bDragging = false;
	}
	DragHandle.Reset();
	// Set only when ShowOnScreen succeeded; a frame still in the widget tree is left where it is.
	if (bFrameOnViewport)
	{
		NorvaSettingsUI::RemoveFromScreen(Frame);
		bFrameOnViewport = false;
	}
}

void UNorvaSettingsScreenMarginsScreen::HandleMarginDragged(float Share)
{
	FNorvaSettingsPlayerView* View = GetPlayerView();
	UNorvaSettingSlider* Slider = Cast<UNorvaSettingSlider>(GetActiveSetting());
	// A drag can still report when the screen has ended or the setting has become disabled, and
	// then nothing may be written.
	if (HasEnded() || !View || !Slider || !View->IsSettingEnabled(Slider))
	{
		return;
	}
	// Clamped to the slider's range before snapping: with a maximum of 0.1, a share of 0.15 is
	// snapped from 0.1.
	const double Value = Slider->SnapValue(FMath::Clamp(double(Share), double(Slider->MinValue), double(Slider->MaxValue)));
	const FString Text = Slider->FormatValue(Value);
	FString Current;
	if (!View->GetValue(Slider, Current))
	{
		Current.Empty();
	}
	// Pointer moves arrive far more often than the snapped value changes. Comparing the formatted
	// text first avoids repeated writes, and the sound plays only for a change that was accepted.
	if (!IsSameValue(Text, Current) && View->SetValueLive(Slider, Text, false))
	{
		PlayThemeSound(ENorvaSettingsCoreUISoundRole::Change);
	}
}

#undef LOCTEXT_NAMESPACE
