#pragma once
// The demo's own two-chapter tour (-DemoTour): walk and look in the test
// level, then open the pause menu and choose its Layout and Theme entry. It
// is shown alone, so that an unattended run (-NorvaLabPlayAll) plays it
// through the real menus, guide, autoplay and input player in seconds.

#include "CoreMinimal.h"
#include "DemoProducts.h"
#include "Guide/NorvaLabPolledCondition.h"
#include "DemoTour.generated.h"

UCLASS()
class UDemoTourProduct : public UDemoProduct
{
	GENERATED_BODY()

public:
	FName GetProductId() const override { return FName("DemoTour"); }
	FText GetDisplayName() const override;
	FText GetPitch() const override;
	void AddChapters(UNorvaLabGuideSubsystem* Guide, TArray<UNorvaLabGuideChapter*>& InOutChapters) override;
};

/** Reached once the player's view has risen by PitchDegrees since the step began. */
UCLASS()
class UDemoTourLookUpCondition : public UNorvaLabPolledCondition
{
	GENERATED_BODY()

public:
	void Begin(const FNorvaLabConditionContext& Context) override;
	bool IsReachedNow(const FNorvaLabConditionContext& Context) override;
	FString GetStatusText() const override;

	UPROPERTY(EditAnywhere)
	float PitchDegrees = 5.0f;

	TOptional<double> StartPitch;
	double LastPitch = 0.0;
};

namespace NorvaDemo
{
/** With -DemoTour: the tour's product alone, every product registered before it taken back; false without the switch. */
bool RegisterDemoTour(const TCHAR* CommandLine);
/** Takes back what RegisterDemoTour did (the products it took back are not registered again: the run ends). */
void UnregisterDemoTour();
} // namespace NorvaDemo
