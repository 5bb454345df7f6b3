#pragma once
// A named set of widget styles (here the text-block styles that rich text
// picks by the name in its markup).

#include "CoreMinimal.h"
#include "Styling/SlateTypes.h"

class FSlateStyleSet
{
public:
	explicit FSlateStyleSet(const FName& InStyleSetName) : StyleSetName(InStyleSetName) {}

	const FName& GetStyleSetName() const { return StyleSetName; }
	/** Adds or replaces the style of that name. */
	void Set(const FName PropertyName, const FTextBlockStyle& Style) { TextStyles.Add(PropertyName, Style); }
	bool HasWidgetStyle(const FName PropertyName) const { return TextStyles.Contains(PropertyName); }
	/** The style of that name; the default text style when there is none. */
	template <class T>
	const T& GetWidgetStyle(const FName PropertyName) const
	{
		static_assert(std::is_same_v<T, FTextBlockStyle>, "only text-block styles are kept");
		const FTextBlockStyle* Found = TextStyles.Find(PropertyName);
		return Found ? *Found : FTextBlockStyle::GetDefault();
	}

private:
	FName StyleSetName;
	TMap<FName, FTextBlockStyle> TextStyles;
};
