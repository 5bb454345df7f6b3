#pragma once
// A product that offers the chapters a test hands it, so that the guide can
// run and find hand-built chapters of the settings product's tour.

#include "Guide/NorvaLabGuideChapter.h"
#include "Products/NorvaLabProduct.h"
#include "ConditionTestTypes.generated.h"

UCLASS()
class UNorvaLabSettingsTourTestProduct : public UNorvaLabProduct
{
	GENERATED_BODY()

public:
	FName GetProductId() const override { return FName("LabTourTest"); }
	void AddChapters(UNorvaLabGuideSubsystem*, TArray<UNorvaLabGuideChapter*>& InOutChapters) override { InOutChapters.Append(Offered()); }

	/** What the next collection of chapters gets. */
	static TArray<UNorvaLabGuideChapter*>& Offered()
	{
		static TArray<UNorvaLabGuideChapter*> Chapters;
		return Chapters;
	}
};
