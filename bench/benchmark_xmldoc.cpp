// Writing and reading a plan-sized XML document: lines are inserted before a
// known closing line in constant time, and every lookup scans its range.
#include "model/DimPoint.h"
#include "model/XmlDoc.h"

#include <benchmark/benchmark.h>

namespace
{
// Both benchmarks share this builder: one times it, the other uses its text as input. Zero objects
// still give a document with a bare root.
std::string PlanText(int objects)
{
    XmlDoc doc;
    XmlElement root = doc.CreateRoot("name");
    for (int i = 0; i < objects; ++i)
    {
        XmlElement object = doc.AddElement(root, "Object");
        doc.SetAttribute(object, "type", "DimLine");
        doc.AddInt(object, "orientNumber", 1);
        // XML text cannot hold a raw & or <, so this value needs escaping on writing and decoding
        // on reading.
        doc.AddString(object, "str", "note & <text>");
        // Object 3, for example, gets the point (1.5, 0.75).
        DimPoint(PointD(i * 0.5, i * 0.25)).SaveXml(doc, doc.AddElement(object, "DimPoint1"));
    }
    return doc.ToString();
}
}

static void BM_WriteDocument(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PlanText(static_cast<int>(state.range(0))));
    // The rate counts objects, not documents: 10 iterations at 1000 objects make 10000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteDocument)->Arg(100)->Arg(1000);

static void BM_LoadAndReadEveryObject(benchmark::State& state)
{
    // Built ahead of the loop, so the timing covers loading and reading but not writing.
    const std::string text = PlanText(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        XmlDoc doc;
        doc.LoadString(text);
        double sum = 0;
        for (const XmlRange& object : doc.FindChildren(doc.GetRoot(), "Object"))
        {
            std::string note;
            doc.GetString(object, "str", note);
            for (const XmlRange& wrapper : doc.FindChildren(object, "DimPoint1"))
                sum += DimPoint::CreateFromXml(doc, wrapper).x;
        }
        // Using the sum keeps the compiler from dropping the additions as dead code.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadAndReadEveryObject)->Arg(100)->Arg(1000);
BENCHMARK_MAIN();
