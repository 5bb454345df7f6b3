/*
 * Paints the highlight for the active step's target: a dashed frame with optional dimming, a
 * pointer at a scroll box's edge, a frame around a world object, or an arrow on the screen edge.
 * Each paint computes the state afresh through ComputeHighlight and BuildHighlightState, so the
 * highlight follows a moving target, while the fade is carried from frame to frame. The state's
 * key decides when to fade: with the same key new positions are drawn directly, with a new key the
 * old state fades out before the new one fades in.
 */
#include "Guide/NorvaLabHighlightLayer.h"

#include "Camera/PlayerCameraManager.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "Guide/NorvaLabGuideStep.h"
#include "Guide/NorvaLabGuideSubsystem.h"
#include "Guide/NorvaLabGuideTarget.h"
#include "Icons/NorvaSettingsCoreUIIconPainter.h"
#include "NorvaLabProjection.h"
#include "Rendering/DrawElements.h"
#include "Widgets/NorvaSettingsCoreUICanvas.h"

#define LOCTEXT_NAMESPACE "NorvaLabHighlightLayer"

namespace
{
bool HasArea(const FSlateRect& Rect) { return Rect.Left < Rect.Right && Rect.Top < Rect.Bottom; }

bool Overlaps(const FSlateRect& A, const FSlateRect& B)
{
	return A.Left < B.Right && B.Left < A.Right && A.Top < B.Bottom && B.Top < A.Bottom;
}

// For a Rect wholly outside Bounds the result is inverted, for example left 1200 and right 1000,
// which HasArea then rejects.
FSlateRect ClampTo(const FSlateRect& Rect, const FSlateRect& Bounds)
{
	return FSlateRect(FMath::Max(Rect.Left, Bounds.Left), FMath::Max(Rect.Top, Bounds.Top), FMath::Min(Rect.Right, Bounds.Right),
		FMath::Min(Rect.Bottom, Bounds.Bottom));
}

FSlateRect MapRect(const FNorvaLabToLocal& ToLocal, const FSlateRect& Rect)
{
	return FSlateRect(ToLocal(FVector2D(Rect.Left, Rect.Top)), ToLocal(FVector2D(Rect.Right, Rect.Bottom)));
}

FSlateRect Square(const FVector2D& Centre, double Half)
{
	return FSlateRect(float(Centre.X - Half), float(Centre.Y - Half), float(Centre.X + Half), float(Centre.Y + Half));
}

FLinearColor Faded(FLinearColor Colour, float Opacity)
{
	Colour.A *= Opacity;
	return Colour;
}

void PaintRect(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, float X0, float Y0, float X1, float Y1,
	const FLinearColor& Colour)
{
	if (X0 < X1 && Y0 < Y1)
	{
		NorvaLabUI::PaintBox(Elements, Layer, Geometry, FVector2D(X0, Y0), FVector2D(X1 - X0, Y1 - Y0), Colour);
	}
}
} // namespace

// Phase 1 fades the new highlight in, 2 fades the old one out, and 0 is steady. The fade state
// changes inside a const paint, so its members must be mutable, and it advances only when the
// widget paints.
int32 UNorvaLabHighlightLayer::NativePaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
	FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	const int32 L = Super::NativePaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
	const FNorvaLabHighlightState New = ComputeHighlight(AllottedGeometry);
	const double Now = FSlateApplication::IsInitialized() ? FSlateApplication::Get().GetCurrentTime() : 0.0;
	const bool bMotionOff = GetThemeView().MotionScale <= 0.f;

	if (New.Key != ShownKey)
	{
		// After a fade to nothing, Alpha still climbs to 1 under an empty key, so Alpha alone
		// cannot tell that nothing is on screen. While an old highlight fades out Alpha is 0, so a
		// further change starts the newest one's fade-in at once.
		if (ShownKey.IsEmpty() || Alpha <= 0.f)
		{
			Phase = 1;
		}
		else
		{
			Phase = 2;
			// CurrentState still holds the last frame's state, with the old key. OldAlpha starts
			// the fade-out where the fade-in had got to: a change at 0.5 is drawn at 0.25 halfway
			// through.
			OldState = CurrentState;
			OldAlpha = Alpha;
		}
		PhaseStartTime = Now;
		ShownKey = New.Key;
	}
	// 0.18 seconds a phase, 0.1 with reduced motion.
	const double Rate = bMotionOff ? 10.0 : 5.5555553;
	float P = float(FMath::Clamp((Now - PhaseStartTime) * Rate, 0.0, 1.0));
	if (Phase == 2)
	{
		DrawHighlight(OldState, (1.f - P) * OldAlpha, AllottedGeometry, OutDrawElements, L + 1);
		Alpha = 0.f;
		if (P >= 1.f)
		{
			// The new highlight fades in from the next frame on.
			PhaseStartTime = Now;
			Phase = 1;
		}
	}
	else
	{
		if (Phase == 1)
		{
			Alpha = P;
			if (P >= 1.f)
			{
				Phase = 0;
			}
		}
		else
		{
			Alpha = 1.f;
			P = 1.f;
		}
		if (New.ShowsSomething())
		{
			DrawHighlight(New, P, AllottedGeometry, OutDrawElements, L + 1);
		}
	}
	CurrentState = New;
	// DrawHighlight starts at L + 1 and draws up to two layers above that, so L + 3 is the highest
	// layer used.
	return L + 3;
}

// Gives an empty state, and so an empty key, when there is no step or target, the guide is hidden,
// another player has it, or the target cannot be placed. NativePaint then fades out whatever was
// showing.
FNorvaLabHighlightState UNorvaLabHighlightLayer::ComputeHighlight(const FGeometry& Geometry) const
{
	ULocalPlayer* Player = GetOwningLocalPlayerOfWidget();
	const UNorvaLabGuideSubsystem* Guide = Player ? UNorvaLabGuideSubsystem::Get(Player) : nullptr;
	const UNorvaLabGuideStep* Step = Guide ? Guide->GetActiveStep() : nullptr;
	if (!Step || !Step->Target || Guide->IsHidden() || Guide->GetGuidePlayer() != Player)
	{
		return FNorvaLabHighlightState();
	}
	FNorvaLabTargetPlacement Placement;
	if (!Step->Target->Resolve(Guide->GetConditionContext(), Placement) || Placement.Kind == ENorvaLabTargetKind::None)
	{
		return FNorvaLabHighlightState();
	}
	const FNorvaLabInterfacePlacement& Interface = Placement.InterfacePlacement;
	// Holds what should trigger a fade and leaves positions out: a target that moves keeps its
	// key, and so does a world target with the same label that leaves the view and turns into an
	// edge arrow.
	const FString Key = FString::Printf("%p|%d|%d|%d|%s", Step, int32(Placement.Kind), Interface.bClipped ? 1 : 0, Interface.bDim ? 1 : 0,
		*Placement.Label.ToString());

	APlayerController* Controller = Player->GetPlayerController(Player->GetWorld());
	const FVector CameraLocation =
		Controller && Controller->PlayerCameraManager ? Controller->PlayerCameraManager->GetCameraLocation() : FVector::ZeroVector;
	const FNorvaLabToLocal ToLocal = [&Geometry](const FVector2D& Desktop) { return Geometry.AbsoluteToLocal(Desktop); };
	const FNorvaLabProjectPoint ProjectWorld = [Player](const FVector& World, FVector2D& Out) {
		return NorvaLabUI::ProjectWorldToLayer(Player, World, Out);
	};
	FNorvaLabHighlightState State = BuildHighlightState(Placement, Geometry.GetLocalSize(), ToLocal, ProjectWorld, CameraLocation);
	State.Key = State.ShowsSomething() ? Key : FString();
	return State;
}

// Works in the layer's local units; ToLocal brings in desktop positions and ProjectWorld world
// positions. Lengths written as a number times D grow with the theme's density.
FNorvaLabHighlightState UNorvaLabHighlightLayer::BuildHighlightState(const FNorvaLabTargetPlacement& Placement, const FVector2D& LocalSize,
	const FNorvaLabToLocal& ToLocal, const FNorvaLabProjectPoint& ProjectWorld, const FVector& CameraLocation) const
{
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	const double D = View.DensityScale;
	const double W = LocalSize.X, H = LocalSize.Y;
	FNorvaLabHighlightState State;
	State.Bounds = FSlateRect(0.f, 0.f, float(W), float(H));
	State.Label = Placement.Label;
	const FNorvaLabInterfacePlacement& Interface = Placement.InterfacePlacement;

	if (Placement.Kind == ENorvaLabTargetKind::Interface && ToLocal)
	{
		if (Interface.bClipped)
		{
			// A round pointer at the scroll box's edge on the side where the target lies.
			const FVector2D A = ToLocal(FVector2D(Interface.ScrollRect.Left, Interface.ScrollRect.Top));
			const FVector2D B = ToLocal(FVector2D(Interface.ScrollRect.Right, Interface.ScrollRect.Bottom));
			const double G = 20.0 * D;
			// Keeps the whole pointer inside the layer: at D = 1 and a height of 1080, Y stays
			// between 20 and 1060. The outer maximum lets the top win if the layer is too low for
			// both limits.
			const auto ClampY = [&State, G](double Y) { return FMath::Max(FMath::Min(Y, double(State.Bounds.Bottom) - G), double(State.Bounds.Top) + G); };
			State.bScrollPointer = true;
			State.bPointDown = Interface.bBelow;
			double X = (A.X + B.X) / 2.0;
			double Y = ClampY(Interface.bBelow ? B.Y - G : A.Y + G);
			if (Interface.bHasFocusedRow)
			{
				// Keep the pointer (and its label) off the row the player is on.
				const FSlateRect Row = MapRect(ToLocal, Interface.FocusedRowRect);
				bool bCollides = Overlaps(Square(FVector2D(X, Y), G), Row);
				if (!bCollides && !State.Label.IsEmpty())
				{
					// The size must equal the one DrawHighlight passes for this pointer, or the
					// label tested here would not be the label drawn.
					const FNorvaLabLabelPlacement Label = NorvaLabUI::PlaceLabel(View, State.Label, FVector2D(X, Y), float(40.0 * D), State.Bounds.Right);
					bCollides = Overlaps(FSlateRect(Label.BoxPosition, Label.BoxPosition + Label.BoxSize), Row);
				}
				if (bCollides)
				{
					// First drop the label and move to the right edge; if content lies there, step
					// out of the scroll box. With the box's bottom at 600 and D = 1, the centre
					// goes to 624, which leaves a gap of 4. Near the layer's edge ClampY may pull
					// it back.
					State.Label = FText();
					X = B.X - G;
					for (const FSlateRect& Content : Interface.ContentRects)
					{
						if (Overlaps(MapRect(ToLocal, Content), Square(FVector2D(X, Y), G)))
						{
							Y = ClampY(Interface.bBelow ? B.Y + 4.0 * D + G : A.Y - 4.0 * D - G);
							break;
						}
					}
				}
			}
			State.ScrollPointer = FVector2D(X, Y);
		}
		else
		{
			const FVector2D A = ToLocal(FVector2D(Interface.Rect.Left, Interface.Rect.Top));
			const FVector2D B = ToLocal(FVector2D(Interface.Rect.Right, Interface.Rect.Bottom));
			const double M = 6.0 * D;
			State.FrameRect = ClampTo(FSlateRect(float(A.X - M), float(A.Y - M), float(B.X + M), float(B.Y + M)), State.Bounds);
			State.bFrame = HasArea(State.FrameRect);
			// The difference of two mapped points turns AnchorOffset from desktop into local
			// units, and the frame's margin is added. An offset of 8 at two desktop units per
			// local unit gives 4, plus 6 at D = 1, so 10.
			State.FrameRadius = float((ToLocal(FVector2D(Interface.Rect.Left + Interface.AnchorOffset, Interface.Rect.Top)).X - A.X) + 6.0 * D);
			// Dimming needs the frame, since the frame's area is the hole left bright.
			if (Interface.bDim && State.bFrame)
			{
				State.DimRect = ClampTo(MapRect(ToLocal, Interface.DimRect), State.Bounds);
				State.bDim = HasArea(State.DimRect);
			}
		}
		return State;
	}

	if (Placement.Kind == ENorvaLabTargetKind::World && Placement.WorldBox.IsValid)
	{
		FVector2D Min, Max;
		if (NorvaLabUI::ProjectBoxToScreen(Placement.WorldBox, ProjectWorld, Min, Max) && Max.X > 0.0 && Min.X < W && Max.Y > 0.0 && Min.Y < H)
		{
			const FVector2D Centre = (Min + Max) / 2.0;
			// Small or distant things still get a frame at least 48 * D each way; at D = 1 a box
			// of 10 by 200 becomes 48 by 200.
			const double MinHalf = 24.0 * D;
			const FVector2D Half(FMath::Max((Max.X - Min.X) / 2.0, MinHalf), FMath::Max((Max.Y - Min.Y) / 2.0, MinHalf));
			State.bWorldFrame = true;
			State.WorldRect = FSlateRect(Centre - Half, Centre + Half);
			// Centimetres to whole metres, halves up.
			const double Metres = FVector::Distance(Placement.WorldBox.GetCenter(), CameraLocation) / 100.0;
			// 1249 cm gives 12 m, 1250 cm gives 13 m.
			State.DistanceText = FText::Format(LOCTEXT("Distance", "{0} m"), FText::AsNumber(int64(FMath::FloorToDouble(Metres + 0.5))));
			return State;
		}

		// Off screen: an arrow on the screen edge towards the thing.
		const FVector2D ScreenCentre(W / 2.0, H / 2.0);
		const FVector BoxCentre = Placement.WorldBox.GetCenter();
		FVector2D Dir = FVector2D::ZeroVector;
		FVector2D Projected;
		if (ProjectWorld && ProjectWorld(BoxCentre, Projected))
		{
			Dir = Projected - ScreenCentre;
		}
		else if (ProjectWorld && ProjectWorld(CameraLocation * 2.0 - BoxCentre, Projected))
		{
			// Behind the camera: the mirror image lies in front; the thing is on the other side.
			Dir = -(Projected - ScreenCentre);
		}
		// A projection at the screen centre gives no direction; right is the fallback, so the
		// arrow still has an edge to sit on.
		if (FMath::Abs(Dir.X) <= 1e-4 && FMath::Abs(Dir.Y) <= 1e-4)
		{
			Dir = FVector2D(1.0, 0.0);
		}
		const double R = 24.0 * D;
		const FMargin Margin = View.GetSizes().ScreenMargin;
		Dir = Dir.SizeSquared() > 1e-8 ? Dir / Dir.Size() : FVector2D::ZeroVector;
		const double Unbounded = TNumericLimits<double>::Max();
		// TX and TY are the distances along Dir to the side edge and to the top or bottom edge;
		// the smaller is hit first. For 1920 by 1080, no margins, D = 1 and Dir (0.6, 0.8), TX is
		// 936 / 0.6 = 1560 and TY is 516 / 0.8 = 645, so the pointer lands at (1347, 1056). A zero
		// component never reaches its edge, hence Unbounded.
		const double TX = Dir.X > 0.0 ? ((W - Margin.Right - R) - W / 2.0) / Dir.X : Dir.X < 0.0 ? ((R + Margin.Left) - W / 2.0) / Dir.X : Unbounded;
		const double TY = Dir.Y > 0.0 ? ((H - Margin.Bottom - R) - H / 2.0) / Dir.Y : Dir.Y < 0.0 ? ((R + Margin.Top) - H / 2.0) / Dir.Y : Unbounded;
		double T = FMath::Min(TX, TY);
		if (T == Unbounded)
		{
			T = 0.0;
		}
		State.bEdgePointer = true;
		State.EdgePointer = ScreenCentre + Dir * T;
		// Y grows downward here, so 90 degrees means straight down; 0 matches the icon that points
		// right.
		State.EdgeAngle = float(FMath::RadiansToDegrees(FMath::Atan2(Dir.Y, Dir.X)));
	}
	return State;
}

void UNorvaLabHighlightLayer::DrawHighlight(const FNorvaLabHighlightState& State, float Opacity, const FGeometry& Geometry,
	FSlateWindowElementList& Elements, int32 Layer) const
{
	if (!State.ShowsSomething() || Opacity <= 0.f)
	{
		return;
	}
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	const float D = View.DensityScale;
	const FDrawContext Context{State, View, Geometry, Elements, Layer, Faded(View.GetColor(ENorvaSettingsCoreUIColorRole::Accent), Opacity),
		Faded(View.GetColor(ENorvaSettingsCoreUIColorRole::Text), Opacity),
		Faded(View.GetColorWithOpacity(ENorvaSettingsCoreUIColorRole::SurfaceRaised, 0.9f), Opacity)};
	const FSlateFontInfo Caption = View.GetFont(ENorvaSettingsCoreUITextRole::Caption);

	// Paired with PopClip at the end; a return in between would leave the clip on the stack.
	Elements.PushClip(FSlateClippingZone(Geometry.MakeChild(State.Bounds.GetTopLeft(), State.Bounds.GetSize())));
	if (State.bDim)
	{
		const FSlateRect& Dim = State.DimRect;
		const FLinearColor Scrim = View.GetColor(ENorvaSettingsCoreUIColorRole::Scrim);
		const FLinearColor Shade = Faded(Scrim, 0.6f * Scrim.A * Opacity);
		const FSlateRect Hole = State.FrameRect.IntersectionWith(Dim);
		if (HasArea(Hole))
		{
			// Four strips around the hole that do not overlap, since a translucent shade would
			// show darker where two met. PaintRect drops a strip with no extent, as when the hole
			// touches the edge of Dim.
			PaintRect(Elements, Layer, Geometry, Dim.Left, Dim.Top, Dim.Right, Hole.Top, Shade);
			PaintRect(Elements, Layer, Geometry, Dim.Left, Hole.Bottom, Dim.Right, Dim.Bottom, Shade);
			PaintRect(Elements, Layer, Geometry, Dim.Left, Hole.Top, Hole.Left, Hole.Bottom, Shade);
			PaintRect(Elements, Layer, Geometry, Hole.Right, Hole.Top, Dim.Right, Hole.Bottom, Shade);
		}
		else
		{
			PaintRect(Elements, Layer, Geometry, Dim.Left, Dim.Top, Dim.Right, Dim.Bottom, Shade);
		}
	}
	if (State.bFrame)
	{
		NorvaLabUI::DrawDashedOutline(Elements, Layer + 1, Geometry, State.FrameRect.GetTopLeft(), State.FrameRect.GetSize(), State.FrameRadius,
			(View.bHighContrast ? 3.f : 2.f) * D, 8.f * D, 6.f * D, Context.Accent);
	}
	if (State.bScrollPointer)
	{
		DrawPointer(Context, State.ScrollPointer, 40.f * D,
			State.bPointDown ? ENorvaSettingsCoreUIIcon::ChevronDown : ENorvaSettingsCoreUIIcon::ChevronUp, 0.f);
	}
	if (State.bWorldFrame)
	{
		NorvaLabUI::PaintHighlightFrame(Elements, Layer + 1, Geometry, State.WorldRect, View, Opacity);
		const FVector2D Measured = NorvaLabUI::MeasureText(State.DistanceText, Caption);
		const double S = View.GetSizes().Space2 * D;
		const FVector2D BoxSize(Measured.X + 2.0 * S, Measured.Y + S);
		const FVector2D BoxAt(State.WorldRect.GetCenter().X - BoxSize.X / 2.0, State.WorldRect.Bottom + S);
		NorvaSettingsCoreUI::DrawRoundedBox(Elements, Layer + 1, Geometry.ToPaintGeometry(BoxAt, BoxSize), Context.Surface,
			View.GetRadius(ENorvaSettingsCoreUIRadius::Small, float(BoxSize.Y)), true, FLinearColor::White, ESlateDrawEffect::None);
		NorvaLabUI::DrawLabelText(Elements, Layer + 2, Geometry, State.DistanceText, Caption, BoxAt + FVector2D(S, S / 2.0), Context.Text);
	}
	if (State.bEdgePointer)
	{
		DrawPointer(Context, State.EdgePointer, 48.f * D, ENorvaSettingsCoreUIIcon::ArrowRight, State.EdgeAngle);
	}
	Elements.PopClip();
}

// The icon has half the pointer's side and turns about its own centre. The label's plate lies one
// layer below the pointer's, so the pointer stays on top where they meet.
void UNorvaLabHighlightLayer::DrawPointer(const FDrawContext& Context, const FVector2D& Centre, float Size, ENorvaSettingsCoreUIIcon Icon, float Angle)
{
	const FVector2D Side(Size, Size);
	NorvaSettingsCoreUI::DrawRoundedBox(Context.Elements, Context.Layer + 1, Context.Geometry.ToPaintGeometry(Centre - Side / 2.0, Side), Context.Surface,
		0.f, false, FLinearColor::White, ESlateDrawEffect::None);
	const FVector2D IconSide = Side / 2.0;
	FGeometry IconBox = Context.Geometry.MakeChild(Centre - IconSide / 2.0, IconSide);
	if (Angle != 0.f)
	{
		IconBox = IconBox.MakeRenderTransformed(
			FSlateRenderTransform::Make(FVector2D(1.0, 1.0), FVector2D::ZeroVector, Angle, FVector2D::ZeroVector), FVector2D(0.5, 0.5));
	}
	FNorvaSettingsCoreUIIconPainter::Paint(Icon, IconBox, FVector2D::ZeroVector, float(IconSide.X), Context.Elements, Context.Layer + 2, Context.Accent,
		ESlateDrawEffect::None);
	if (!Context.State.Label.IsEmpty())
	{
		const FNorvaLabLabelPlacement Label = NorvaLabUI::PlaceLabel(Context.View, Context.State.Label, Centre, Size, Context.State.Bounds.Right);
		NorvaSettingsCoreUI::DrawRoundedBox(Context.Elements, Context.Layer, Context.Geometry.ToPaintGeometry(Label.BoxPosition, Label.BoxSize),
			Context.Surface, Context.View.GetRadius(ENorvaSettingsCoreUIRadius::Small, float(Label.BoxSize.Y)), true, FLinearColor::White,
			ESlateDrawEffect::None);
		NorvaLabUI::DrawLabelText(Context.Elements, Context.Layer + 2, Context.Geometry, Context.State.Label,
			Context.View.GetFont(ENorvaSettingsCoreUITextRole::Caption), Label.BoxPosition + Label.TextOffset, Context.Text);
	}
}

#undef LOCTEXT_NAMESPACE
