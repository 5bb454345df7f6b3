#pragma once
// User widgets of the framework's base that record what the base calls:
// a tree of named texts built in code, a designed subclass, and an owner
// that restyles its child from its own theme.

#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Widgets/NorvaSettingsCoreUIUserWidget.h"
#include "UserWidgetTestTypes.generated.h"

/** A 200 x 60 box of three texts ("NameText", "TitleText", "ValueText"), focusable; logs the base's calls. */
UCLASS()
class UTestBaseWidget : public UNorvaSettingsCoreUIUserWidget
{
	GENERATED_BODY()

public:
	UTestBaseWidget();
	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	void OnInputMethodChanged() override { Log.Add("Input:" + FString::FromInt(int32(GetInputMethod()))); }
	void HandleClicked() override { Log.Add("Click"); }
	void OnHoverChanged(bool bInHovered) override { Log.Add(bInHovered ? "Hover" : "Unhover"); }

	/** "Theme" for every ApplyTheme, "Theme:Pressed" while pressed. */
	TArray<FString> Log;
	int32 BuildCalls = 0;
	const UNorvaSettingsCoreUITheme* LastTheme = nullptr;

	UPROPERTY() USizeBox* Box = nullptr;
	UPROPERTY() UTextBlock* NameText = nullptr;
	UPROPERTY() UTextBlock* TitleText = nullptr;
	UPROPERTY() UTextBlock* ValueText = nullptr;
};

/** The same widget with a layout of its own, as a designed subclass has. */
UCLASS()
class UTestDesignedWidget : public UTestBaseWidget
{
	GENERATED_BODY()
};

/** A widget whose theme restyles a child of the same kind, as screens restyle their controls. */
UCLASS()
class UTestOwnerWidget : public UTestBaseWidget
{
	GENERATED_BODY()

public:
	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;

	UPROPERTY() UTestBaseWidget* Child = nullptr;
};
