#pragma once
// A named set of styles that widgets look up by name: here the text styles a
// rich text block's runs name in their tags.

#include "CoreMinimal.h"
#include "Styling/SlateTypes.h"
#include "UObject/NameTypes.h"

class ISlateStyle
{
public:
	virtual ~ISlateStyle() = default;
	virtual const FName& GetStyleSetName() const = 0;
	/** The text style of that name, or null. */
	virtual const FTextBlockStyle* FindTextStyle(const FName& Name) const = 0;

	template <class T>
	bool HasWidgetStyle(const FName& Name) const;
	/** The style of that name; the default text style when the set has none. */
	template <class T>
	const T& GetWidgetStyle(const FName& Name) const;
};

template <>
inline bool ISlateStyle::HasWidgetStyle<FTextBlockStyle>(const FName& Name) const
{
	return FindTextStyle(Name) != nullptr;
}

template <>
inline const FTextBlockStyle& ISlateStyle::GetWidgetStyle<FTextBlockStyle>(const FName& Name) const
{
	const FTextBlockStyle* Style = FindTextStyle(Name);
	return Style ? *Style : FTextBlockStyle::GetDefault();
}

class FSlateStyleSet : public ISlateStyle
{
public:
	explicit FSlateStyleSet(const FName& InStyleSetName) : StyleSetName(InStyleSetName) {}
	const FName& GetStyleSetName() const override { return StyleSetName; }
	/** Adds the style or replaces the one of that name. */
	void Set(const FName& Name, const FTextBlockStyle& Style) { TextStyles.Add(Name, Style); }
	const FTextBlockStyle* FindTextStyle(const FName& Name) const override { return TextStyles.Find(Name); }

private:
	FName StyleSetName;
	TMap<FName, FTextBlockStyle> TextStyles;
};
