#pragma once
// The on-screen touch controls a player controller shows over the game view:
// the controls of the active touch interface with its opacities, and whether
// they are shown. Touches are not turned into input here and nothing is
// drawn: the layer keeps the state the controller hands over.

#include "InputCoreTypes.h"
#include "Math/Vector2D.h"
#include "Widgets/SWidget.h"

class SVirtualJoystick : public SLeafWidget
{
public:
	/** One control as the touch interface describes it. */
	struct FControlInfo
	{
		FVector2D Center;
		FVector2D VisualSize;
		FVector2D ThumbSize;
		FVector2D InteractionSize;
		FVector2D InputScale = FVector2D(1.0, 1.0);
		FKey MainInputKey;
		FKey AltInputKey;
	};

	SLATE_BEGIN_ARGS(SVirtualJoystick) {}
	SLATE_END_ARGS()

	void Construct(const FArguments&) {}
	FName GetType() const override { return FName("SVirtualJoystick"); }

	void AddControl(const FControlInfo& Control) { Controls.push_back(Control); }
	void ClearControls() { Controls.clear(); }
	const TArray<FControlInfo>& GetControls() const { return Controls; }

	void SetGlobalParameters(float InActiveOpacity, float InInactiveOpacity, float InTimeUntilDeactive, float InTimeUntilReset,
		float InActivationDelay, bool InbPreventReCenter, float InStartupDelay);
	float GetActiveOpacity() const { return ActiveOpacity; }
	float GetInactiveOpacity() const { return InactiveOpacity; }

	/** Shows or hides the controls; bFade is accepted and ignored (nothing is drawn). */
	void SetJoystickVisibility(const bool bInVisible, const bool bInFade);
	bool IsJoystickVisible() const { return bVisible; }

protected:
	FVector2D ComputeDesiredSize(float) const override { return FVector2D(0.0, 0.0); }
	int32 OnPaint(const FPaintArgs&, const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32 LayerId, const FWidgetStyle&,
		bool) const override
	{
		return LayerId;
	}

private:
	TArray<FControlInfo> Controls;
	float ActiveOpacity = 1.0f;
	float InactiveOpacity = 0.1f;
	float TimeUntilDeactive = 0.5f;
	float TimeUntilReset = 2.0f;
	float ActivationDelay = 0.0f;
	bool bPreventReCenter = false;
	float StartupDelay = 0.0f;
	bool bVisible = true;
};
