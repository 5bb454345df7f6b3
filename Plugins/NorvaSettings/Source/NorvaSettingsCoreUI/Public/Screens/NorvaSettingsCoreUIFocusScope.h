#pragma once
// Wraps a screen's (or the host's) content so that Slate never draws its own
// focus brush inside: the framework's controls draw their own focus frames.

#include "CoreMinimal.h"
#include "Widgets/SWidget.h"

class SNorvaSettingsCoreUIFocusScope : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SNorvaSettingsCoreUIFocusScope) {}
		SLATE_DEFAULT_SLOT(FArguments, Content)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);
	FName GetType() const override { return FName("SNorvaSettingsCoreUIFocusScope"); }
	void SetContent(const TSharedRef<SWidget>& InContent);
	TOptional<bool> OnQueryShowFocus(const EFocusCause /*InFocusCause*/) const override { return false; }
};

namespace NorvaSettingsCoreUI
{
/**
 * Puts a focus scope between a user widget's Slate wrapper and its content,
 * so the wrapper still takes focus and events. Null when the widget is not
 * a user widget's wrapper.
 */
TSharedPtr<SNorvaSettingsCoreUIFocusScope> WrapContentInFocusScope(const TSharedRef<SWidget>& UserWidgetSlate);
} // namespace NorvaSettingsCoreUI
