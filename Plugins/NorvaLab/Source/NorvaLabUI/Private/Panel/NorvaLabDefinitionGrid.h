#pragma once
// The UMG face of the definition grid: its owner writes the lines and style
// and pushes them into the Slate panel while it exists.

#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "Events/NorvaLabCardSource.h"
#include "Panel/SNorvaLabDefinitionGrid.h"
#include "NorvaLabDefinitionGrid.generated.h"

UCLASS()
class UNorvaLabDefinitionGrid : public UWidget
{
	GENERATED_BODY()

public:
	~UNorvaLabDefinitionGrid() override;

	void ReleaseSlateResources(bool bReleaseChildren) override;
	void SynchronizeProperties() override;

	TArray<FNorvaLabNoteLine> Lines;
	FNorvaLabDefinitionGridStyle Style;
	TSharedPtr<SNorvaLabDefinitionGrid> MyGrid;

protected:
	TSharedRef<SWidget> RebuildWidget() override;
};
