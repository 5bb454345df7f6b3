#pragma once
// The Layout and Theme screen: four stepper rows for the showcase's layout,
// theme preset, density and Showcase View. Each change is recorded as the
// theme call it stands for, so the engine panel can show what was asked.

#include "CoreMinimal.h"
#include "Screens/NorvaLabPanelScreen.h"
#include "NorvaLabLookScreen.generated.h"

class UNorvaLabStepperRow;
class UNorvaSettingsCoreUIRow;
enum class ENorvaLabPinFamily : uint8;

UCLASS()
class UNorvaLabLookScreen : public UNorvaLabPanelScreen
{
	GENERATED_BODY()

public:
	FText GetPanelTitle() const override;
	void BuildPanelContent(UVerticalBox* InContent) override;
	UWidget* GetFocusTarget() const override;

	UNorvaLabStepperRow* GetLayoutRow() const { return LayoutRow; }
	UNorvaLabStepperRow* GetThemeRow() const { return ThemeRow; }
	UNorvaLabStepperRow* GetDensityRow() const { return DensityRow; }
	UNorvaLabStepperRow* GetShowcaseViewRow() const { return ShowcaseViewRow; }

private:
	UNorvaLabStepperRow* AddRow(UVerticalBox* InContent, FName RowId, const FText& Label, const TArray<FName>& Ids, const TArray<FText>& Texts, FName Selected);
	void HandleRowChanged(UNorvaSettingsCoreUIRow* Row);
	void RecordThemeCall(FName FunctionName, FName PinName, ENorvaLabPinFamily PinFamily, const FString& Value) const;

	UPROPERTY(Transient) UNorvaLabStepperRow* LayoutRow = nullptr;
	UPROPERTY(Transient) UNorvaLabStepperRow* ThemeRow = nullptr;
	UPROPERTY(Transient) UNorvaLabStepperRow* DensityRow = nullptr;
	UPROPERTY(Transient) UNorvaLabStepperRow* ShowcaseViewRow = nullptr;
};
