#pragma once
// A condition that is asked every frame, from Begin until it is reached or
// ended, instead of listening to an event.

#include "CoreMinimal.h"
#include "Containers/Ticker.h"
#include "Guide/NorvaLabGuideCondition.h"
#include "NorvaLabPolledCondition.generated.h"

UCLASS(Abstract)
class UNorvaLabPolledCondition : public UNorvaLabGuideCondition
{
	GENERATED_BODY()

public:
	void Begin(const FNorvaLabConditionContext& Context) override;
	void End() override;

	/** Whether the condition holds now; subclasses must answer. */
	virtual bool IsReachedNow(const FNorvaLabConditionContext& Context);

	void BeginDestroy() override;

protected:
	FNorvaLabConditionContext PolledContext;
	FTSTicker::FDelegateHandle PollHandle;
};
