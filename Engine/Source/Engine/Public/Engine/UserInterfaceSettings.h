#pragma once
// The project's user-interface settings (engine configuration, section
// [/Script/Engine.UserInterfaceSettings]): how the UI scales with the size
// of the view. The UI is laid out for 1080 lines; the default rule reads
// the scale off the view's shortest side through the DPI curve, so it is
// 1 at 1080p, 2/3 at 720p and 2 at 2160p. ApplicationScale multiplies the
// result (the player's "interface size").

#include "CoreMinimal.h"
#include "Curves/RichCurve.h"
#include "Engine/DeveloperSettings.h"
#include "Math/IntPoint.h"
#include "UserInterfaceSettings.generated.h"

/** Which side of the view the DPI curve reads. */
UENUM()
enum class EUIScalingRule : uint8
{
	ShortestSide,
	LongestSide,
	Horizontal,
	Vertical,
	/** The smaller of width and height over the design size (1920 x 1080). */
	ScaleToFit,
};

UCLASS(Config = Engine, DefaultConfig)
class UUserInterfaceSettings : public UDeveloperSettings
{
	GENERATED_BODY()

public:
	UUserInterfaceSettings();

	UPROPERTY(Config, EditAnywhere)
	EUIScalingRule UIScaleRule = EUIScalingRule::ShortestSide;
	/** Scale by the length the rule reads: (480, 0.444), (720, 0.666), (1080, 1), (8640, 8) unless configured. */
	UPROPERTY(Config, EditAnywhere)
	FRuntimeFloatCurve UIScaleCurve;
	/** Multiplies every DPI scale. */
	UPROPERTY(Config, EditAnywhere)
	float ApplicationScale = 1.f;
	/** The size the UI is designed for (the ScaleToFit rule). */
	UPROPERTY(Config, EditAnywhere)
	FIntPoint DesignScreenSize = FIntPoint(1920, 1080);

	/** The UI scale for a view of that many pixels, at least 0.01. */
	float GetDPIScaleBasedOnSize(FIntPoint Size) const;
};
