#pragma once
// The demo's test screen: a themed panel over a dimmed view with its title
// and how to close it, opened on the player's screen stack from the console
// (demo.testscreen). It tells the terminal when it closes.

#include "CoreMinimal.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "DemoTestScreen.generated.h"

class UBorder;
class UNorvaSettingsCoreUISurface;
class UNorvaSettingsCoreUIText;

UCLASS()
class UDemoTestScreen : public UNorvaSettingsCoreUIScreen
{
	GENERATED_BODY()

public:
	// The welcome panel is the game's own widget and covers the view: the screen shows above it.
	UDemoTestScreen() { bShowAboveGameWidgets = true; }

	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	FText GetScreenTitle() const override;
	void OnClosed() override;

private:
	UPROPERTY(Transient)
	TObjectPtr<UBorder> Dim;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsCoreUISurface> Panel;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsCoreUIText> Title;
	UPROPERTY(Transient)
	TObjectPtr<UNorvaSettingsCoreUIText> Hint;
};
