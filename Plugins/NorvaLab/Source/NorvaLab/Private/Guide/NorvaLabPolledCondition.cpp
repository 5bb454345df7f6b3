#include "Guide/NorvaLabPolledCondition.h"

#include "NorvaLab.h"

void UNorvaLabPolledCondition::Begin(const FNorvaLabConditionContext& Context)
{
	End();
	PolledContext = Context;
	if (IsReachedNow(PolledContext))
	{
		MarkReached();
		return;
	}
	PollHandle = FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateWeakLambda(this, [this](float) {
		if (!IsReachedNow(PolledContext))
		{
			return true;
		}
		// The handle goes first: MarkReached may end this condition, which must not remove the running ticker.
		PollHandle.Reset();
		MarkReached();
		return false;
	}));
}

void UNorvaLabPolledCondition::End()
{
	if (PollHandle.IsValid())
	{
		FTSTicker::GetCoreTicker().RemoveTicker(PollHandle);
	}
	PollHandle.Reset();
}

bool UNorvaLabPolledCondition::IsReachedNow(const FNorvaLabConditionContext&)
{
	// A subclass that forgot to answer is never reached; the tour goes on.
	UE_LOG(LogNorvaLab, Error, "Pure virtual not implemented (%s)", "UNorvaLabPolledCondition::IsReachedNow");
	return false;
}

void UNorvaLabPolledCondition::BeginDestroy()
{
	End();
	Super::BeginDestroy();
}
