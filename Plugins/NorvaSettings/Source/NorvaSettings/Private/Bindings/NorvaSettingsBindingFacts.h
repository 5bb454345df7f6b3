#pragma once
// Appending one fact line, as the rendering bindings' GetFacts do.

#include "Bindings/NorvaSettingBinding.h"

namespace NorvaSettings::Private
{
inline void AddFact(TArray<FNorvaSettingFact>& Facts, ENorvaSettingFactStyle Style, const FText& Text)
{
	FNorvaSettingFact Fact;
	Fact.Style = Style;
	Fact.Text = Text;
	Facts.Add(Fact);
}
} // namespace NorvaSettings::Private
