#pragma once
// The hints at the bottom right while the player plays: the key for the menu and the key for the panel.

#include "CoreMinimal.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "NorvaLabPlayHints.generated.h"

class UBorder;
class UNorvaLabKeyHint;

UCLASS()
class UNorvaLabPlayHints : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	~UNorvaLabPlayHints() override;

	UPROPERTY(BlueprintReadOnly)
	TObjectPtr<UBorder> Plate;

	UNorvaLabKeyHint* GetMenuHint() const { return MenuHint; }
	UNorvaLabKeyHint* GetPanelHint() const { return PanelHint; }

	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;

private:
	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabKeyHint> MenuHint;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaLabKeyHint> PanelHint;
};
