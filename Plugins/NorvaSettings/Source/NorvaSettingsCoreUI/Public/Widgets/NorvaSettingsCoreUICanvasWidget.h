#pragma once
// The base of the widgets drawn in code. Whenever the theme or a property
// changed, the base asks the subclass to set up its paint: the subclass
// hands the Slate canvas a callback holding copies of everything it draws
// (colours resolved from the theme, sizes scaled by the density).

#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "Theme/NorvaSettingsCoreUIThemeView.h"
#include "Widgets/NorvaSettingsCoreUICanvas.h"
#include "NorvaSettingsCoreUICanvasWidget.generated.h"

UCLASS(Abstract, HideDropdown)
class UNorvaSettingsCoreUICanvasWidget : public UWidget
{
	GENERATED_BODY()

public:
	~UNorvaSettingsCoreUICanvasWidget() override;

	/** Stamps the theme generation and, while the canvas exists, sets up the paint again with the view resolved now. */
	void RefreshCanvas();

	TSharedPtr<SNorvaSettingsCoreUICanvas> GetCanvas() const { return Canvas; }

	void SynchronizeProperties() override;
	void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
	TSharedRef<SWidget> RebuildWidget() override;

	/** Hands the canvas its paint callback (and desired size, layer count) for the view. */
	virtual void SetupPaint(SNorvaSettingsCoreUICanvas& /*InCanvas*/, const FNorvaSettingsCoreUIThemeView& /*View*/) {}
	/** Installs pointer handlers; once per rebuild, before the first SetupPaint. */
	virtual void SetupPointer(SNorvaSettingsCoreUICanvas& /*InCanvas*/) {}

	/** Stores a value and refreshes when it changed. */
	template <class T>
	void SetAndRefresh(T& Stored, const T& Value)
	{
		if (!(Stored == Value))
		{
			Stored = Value;
			RefreshCanvas();
		}
	}
	/** Stores a fraction and refreshes when it moved by more than Tolerance. */
	void SetAndRefresh(float& Stored, float Value, float Tolerance);

	TSharedPtr<SNorvaSettingsCoreUICanvas> Canvas;
	FNorvaSettingsCoreUIThemeBinding ThemeBinding;
};
