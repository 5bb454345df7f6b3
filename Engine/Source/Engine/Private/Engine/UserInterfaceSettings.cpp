/*
 * Computes the UI scale for a screen size, either by fitting a design size or by reading a curve
 * at the length of one side. The constructor and the test reset share the same scaling defaults.
 */
#include "Engine/UserInterfaceSettings.h"

#include "EngineTesting.h"

namespace
{
void SetDefaultScaling(UUserInterfaceSettings& Settings)
{
	Settings.UIScaleRule = EUIScalingRule::ShortestSide;
	Settings.ApplicationScale = 1.f;
	Settings.DesignScreenSize = FIntPoint(1920, 1080);
	// The engine's DPI curve: one step per 1080 lines, flat outside the keys.
	FRichCurve* Curve = Settings.UIScaleCurve.GetRichCurve();
	// Needed because the test reset runs this on a curve that already has keys.
	Curve->Reset();
	Curve->AddKey(480.f, 0.444f);
	Curve->AddKey(720.f, 0.666f);
	Curve->AddKey(1080.f, 1.0f);
	Curve->AddKey(8640.f, 8.0f);
}
} // namespace

UUserInterfaceSettings::UUserInterfaceSettings()
{
	CategoryName = FName("Engine");
	SectionName = FName("UI");
	SetDefaultScaling(*this);
}

void EngineTesting::ResetUserInterfaceSettings() { SetDefaultScaling(*GetMutableDefault<UUserInterfaceSettings>()); }

float UUserInterfaceSettings::GetDPIScaleBasedOnSize(FIntPoint Size) const
{
	float Scale = 1.f;
	if (UIScaleRule == EUIScalingRule::ScaleToFit)
	{
		if (DesignScreenSize.X > 0 && DesignScreenSize.Y > 0)
		{
			// The smaller ratio lets the whole design fit: 2560 x 1080 against 1920 x 1080 gives
			// min(1.33, 1) = 1.
			Scale = FMath::Min(float(Size.X) / float(DesignScreenSize.X), float(Size.Y) / float(DesignScreenSize.Y));
		}
	}
	else
	{
		int32 EvalPoint = 0;
		switch (UIScaleRule)
		{
		case EUIScalingRule::LongestSide: EvalPoint = FMath::Max(Size.X, Size.Y); break;
		case EUIScalingRule::Horizontal: EvalPoint = Size.X; break;
		case EUIScalingRule::Vertical: EvalPoint = Size.Y; break;
		default: EvalPoint = FMath::Min(Size.X, Size.Y); break;
		}
		Scale = UIScaleCurve.GetRichCurveConst()->Eval(float(EvalPoint), 1.f);
	}
	// The floor keeps the scale above zero, for example when Size or ApplicationScale is zero.
	return FMath::Max(Scale * ApplicationScale, 0.01f);
}
