/*
 * Draws a small picture of the on-screen touch controls and describes it in words for narration.
 * NativeRefreshPreview picks a canvas size, reads the player's current touch values from the
 * settings subsystem, turns the touch interface into a flat list of shapes and hands both to the
 * layout view. The view keeps them in PreviewSize and Shapes, which SetupPaint copies into the
 * paint callback and the narration reads back later. Both must therefore be set before the canvas
 * is refreshed.
 */
#include "Previews/NorvaSettingsTouchPreview.h"

#include "Algo/Count.h"
#include "Bindings/NorvaSettingInputUsageBindings.h"
#include "Blueprint/WidgetTree.h"
#include "Definitions/NorvaSetting.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "GameFramework/TouchInterface.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Rendering/DrawElements.h"
#include "Subsystems/NorvaSettingsSubsystem.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsTouchPreview"

namespace
{
/** Up to 1 a fraction of the extent (negative: from the far edge), beyond that pixels of a 1024-wide screen. */
double Resolve(double Value, double Extent, double PixelScale)
{
	// The order of the tests decides the range: exactly -1 falls through to the next branch and
	// gives 0, the near edge. With an extent of 512 and a pixel scale of 0.5, -100 gives 512 - 50
	// = 462, -0.25 gives 384, 0.5 gives 256 and 100 gives 50.
	if (Value < -1.0)
	{
		return Extent + Value * PixelScale;
	}
	if (Value < 0.0)
	{
		return (Value + 1.0) * Extent;
	}
	if (Value <= 1.0)
	{
		return Value * Extent;
	}
	return Value * PixelScale;
}
} // namespace

UNorvaSettingsTouchLayoutView::UNorvaSettingsTouchLayoutView()
{
	SetClipping(EWidgetClipping::ClipToBounds);
	SetVisibility(ESlateVisibility::HitTestInvisible);
}

void UNorvaSettingsTouchLayoutView::SetupPaint(SNorvaSettingsCoreUICanvas& InCanvas, const FNorvaSettingsCoreUIThemeView& View)
{
	InCanvas.SetDesiredSize(PreviewSize);
	// The background uses the first layer and the control outlines the one above, so the outlines
	// are not hidden by the sunken box.
	InCanvas.SetLayerCount(2);
	const FLinearColor Sunken = View.GetColor(ENorvaSettingsCoreUIColorRole::SurfaceSunken);
	const FLinearColor Outline = View.GetColor(ENorvaSettingsCoreUIColorRole::Outline);
	const FLinearColor Text = View.GetColor(ENorvaSettingsCoreUIColorRole::Text);
	const float Radius = View.GetRadius(ENorvaSettingsCoreUIRadius::Small);
	const float Hairline = View.GetShape().HairlineWidth;
	const float LineWidth = 2.f * View.DensityScale;
	// The callback captures copies, not the widget, so painting does not depend on the widget's
	// lifetime. A later change to Shapes or PreviewSize stays invisible until SetupPaint installs
	// a new callback.
	InCanvas.SetOnPaint([Sunken, Outline, Text, Radius, Hairline, LineWidth, Size = PreviewSize, Shapes = Shapes](const FGeometry& Geometry,
							FSlateWindowElementList& Elements, int32 Layer, const FWidgetStyle& Style, ESlateDrawEffect Effects) {
		const FLinearColor Tint = Style.GetColorAndOpacityTint();
		NorvaSettingsCoreUI::DrawRoundedBox(Elements, Layer, Geometry.ToPaintGeometry(), Sunken, Radius, true, Tint, Effects, Outline, Hairline);
		const FVector2D Local = Geometry.GetLocalSize();
		// Shapes are stored in PreviewSize units, so they are stretched to whatever size layout
		// really granted. A 480-wide preview shown 240 wide gives Sx = 0.5. A zero preview size
		// falls back to a scale of 1 instead of dividing by zero.
		const double Sx = Size.X > 0.0 ? Local.X / Size.X : 1.0;
		const double Sy = Size.Y > 0.0 ? Local.Y / Size.Y : 1.0;
		for (const FNorvaSettingsTouchPreviewShape& Shape : Shapes)
		{
			const double W = Sx * Shape.Size.X, H = Sy * Shape.Size.Y;
			if (W <= 0.0 || H <= 0.0)
			{
				continue;
			}
			FLinearColor Line = Text;
			Line.A *= Shape.Opacity;
			const FVector2D At(Sx * Shape.Center.X - W / 2.0, Sy * Shape.Center.Y - H / 2.0);
			// Half the height rounds a square into a circle and a wide box into a pill.
			NorvaSettingsCoreUI::DrawRoundedBox(Elements, Layer + 1, Geometry.ToPaintGeometry(At, FVector2D(W, H)), FLinearColor::Transparent,
				float(H / 2.0), true, Tint, Effects, Line, LineWidth);
		}
	});
}

// Returns shapes in interface order, each control's outline directly followed by its thumb if it
// is a joystick. The longer side stands for 1024 pixels: a 480 by 270 preview has S = 0.46875, so
// a centre given as 200 pixels lands at 93.75.
TArray<FNorvaSettingsTouchPreviewShape> UNorvaSettingsTouchPreview::BuildTouchShapes(
	const UTouchInterface& Interface, const FNorvaSettingsTouchValues& Values, const FVector2D& Size)
{
	TArray<FNorvaSettingsTouchPreviewShape> Shapes;
	const double W = Size.X, H = Size.Y;
	const double S = FMath::Max(W, H) / 1024.0;
	const float Opacity = FMath::Clamp(Interface.ActiveOpacity * Values.Opacity, 0.f, 1.f);
	for (int32 Index = 0; Index < Interface.Controls.Num(); ++Index)
	{
		// Works on a copy, because the player's values are applied to the control in place and the
		// shared interface asset must stay unchanged.
		FTouchInputControl Control = Interface.Controls[Index];
		FNorvaSettingsTouchInterface::ApplyTouchValuesToControl(Control, Index, Values);
		const FVector2D Center(Resolve(Control.Center.X, W, S), Resolve(Control.Center.Y, H, S));
		// Finish filling this reference before the thumb is added, since growing the array can
		// move its elements and leave the reference dangling.
		FNorvaSettingsTouchPreviewShape& Visual = Shapes.AddDefaulted_GetRef();
		Visual.Center = Center;
		Visual.Size = FVector2D(Resolve(Control.VisualSize.X, W, S), Resolve(Control.VisualSize.Y, H, S));
		Visual.Opacity = Opacity;
		// A joystick yields two shapes and a button one. GetNarrationText_Implementation relies on
		// this ratio to count the buttons.
		if (!Control.bTreatAsButton)
		{
			FNorvaSettingsTouchPreviewShape& Thumb = Shapes.AddDefaulted_GetRef();
			Thumb.Center = Center;
			Thumb.Size = FVector2D(Resolve(Control.ThumbSize.X, W, S), Resolve(Control.ThumbSize.Y, H, S));
			Thumb.Opacity = Opacity;
			Thumb.bThumb = true;
		}
	}
	return Shapes;
}

// Fits a 16:9 box into the room, taking at most half its height. A zero room axis counts as
// unknown and sets no limit. At density 1 a room of 1000 by 400 starts at 480 by 270, then the
// height drops to 200 and the width to about 355.6. The final clamp keeps both sides at 1 or more
// in tiny rooms.
FVector2D UNorvaSettingsTouchPreview::ComputePreviewSize(const FVector2D& Room, float Density)
{
	double W = 480.0 * Density;
	if (Room.X > 0.0)
	{
		W = FMath::Min(W, Room.X - 48.0 * Density);
	}
	double H = W * 0.5625;
	if (Room.Y > 0.0 && Room.Y / 2.0 < H)
	{
		H = Room.Y / 2.0;
		W = H * 16.0 / 9.0;
	}
	return FVector2D(FMath::Max(W, 1.0), FMath::Max(H, 1.0));
}

void UNorvaSettingsTouchPreview::BuildDefaultWidgetTree()
{
	LayoutView = WidgetTree->ConstructWidget<UNorvaSettingsTouchLayoutView>(UNorvaSettingsTouchLayoutView::StaticClass(), FName("LayoutView"));
	WidgetTree->RootWidget = LayoutView;
}

// Starts from default values and overwrites those that a touch-bound setting supplies. A missing
// view or collection, or a text that does not parse, leaves the defaults in place. If two settings
// are bound to the same value, the later one in the collection wins.
FNorvaSettingsTouchValues UNorvaSettingsTouchPreview::ReadTouchValues() const
{
	FNorvaSettingsTouchValues Values;
	const UNorvaSettingsSubsystem* Settings = PlayerSettings.Get();
	const FNorvaSettingsPlayerView* View = Settings ? Settings->GetPlayerView() : nullptr;
	const UNorvaSettingsCollection* Collection = Settings ? Settings->GetSettingsCollection() : nullptr;
	if (!View || !Collection)
	{
		return Values;
	}
	for (const FNorvaSettingsCategory& Category : Collection->Categories)
	{
		for (const UNorvaSetting* Setting : Category.Settings)
		{
			const UNorvaSettingTouchBinding* Binding = Setting ? Cast<UNorvaSettingTouchBinding>(Setting->GetBinding()) : nullptr;
			FString Text;
			float Value = 0.f;
			if (Binding && View->GetValue(Setting, Text) && FNorvaSettingsTouchInterface::ParseTouchValue(Binding->Value, Text, Value))
			{
				FNorvaSettingsTouchInterface::SetTouchValue(Values, Binding->Value, Value);
			}
		}
	}
	return Values;
}

void UNorvaSettingsTouchPreview::NativeRefreshPreview()
{
	if (!LayoutView)
	{
		return;
	}
	const FVector2D Size = ComputePreviewSize(Room, GetThemeView().DensityScale);
	const UNorvaSettingsSubsystem* Settings = PlayerSettings.Get();
	const FNorvaSettingsTouchInterface* Touch = Settings ? Settings->GetTouchInterface() : nullptr;
	const UTouchInterface* Interface = Touch ? Touch->GetTouchInterface() : nullptr;
	LayoutView->PreviewSize = Size;
	// Without a touch interface the list is emptied, which clears the old picture and also makes
	// the narration silent.
	LayoutView->Shapes = Interface ? BuildTouchShapes(*Interface, ReadTouchValues(), Size) : TArray<FNorvaSettingsTouchPreviewShape>();
	LayoutView->RefreshCanvas();
}

FText UNorvaSettingsTouchPreview::GetNarrationText_Implementation() const
{
	if (!LayoutView || LayoutView->Shapes.Num() == 0)
	{
		return FText::GetEmpty();
	}
	const TArray<FNorvaSettingsTouchPreviewShape>& Shapes = LayoutView->Shapes;
	const int32 Joysticks = Algo::CountIf(Shapes, [](const FNorvaSettingsTouchPreviewShape& Shape) { return Shape.bThumb; });
	// Two joysticks and three buttons make seven shapes, and 7 - 2 * 2 leaves the three buttons.
	const FText Buttons = FText::Format(LOCTEXT("SpokenButtons", "{0} {0}|plural(one=button,other=buttons)"), Shapes.Num() - 2 * Joysticks);
	const FNorvaSettingsTouchPreviewShape* Thumb = Shapes.FindByPredicate([](const FNorvaSettingsTouchPreviewShape& Shape) { return Shape.bThumb; });
	if (!Thumb)
	{
		return FText::Format(LOCTEXT("SpokenButtonsOnly", "Touch controls preview: {0}."), Buttons);
	}
	// The first thumb in the list decides the side, even with several joysticks. A thumb exactly
	// in the middle is spoken as right.
	return Thumb->Center.X < LayoutView->PreviewSize.X / 2.0
		? FText::Format(LOCTEXT("SpokenLeft", "Touch controls preview: joystick on the left, {0}."), Buttons)
		: FText::Format(LOCTEXT("SpokenRight", "Touch controls preview: joystick on the right, {0}."), Buttons);
}

#undef LOCTEXT_NAMESPACE
