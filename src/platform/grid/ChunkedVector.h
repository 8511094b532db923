#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace plat {

// A vector kept in fixed chunks: growing never moves what is stored, so a grid filled row by row
// touches its memory once. Elements beyond the size are always default values.
template <typename T> class ChunkedVector
{
public:
    static constexpr std::size_t ChunkBits = 12;
    static constexpr std::size_t ChunkSize = std::size_t(1) << ChunkBits;

    std::size_t size() const { return m_size; }
    T &operator[](std::size_t i) { return m_chunks[i >> ChunkBits][i & (ChunkSize - 1)]; }
    const T &operator[](std::size_t i) const { return m_chunks[i >> ChunkBits][i & (ChunkSize - 1)]; }

    void resize(std::size_t n)
    {
        const std::size_t chunks = (n + ChunkSize - 1) >> ChunkBits;
        // what stays of the last kept chunk goes back to defaults; dropped chunks go whole
        for (std::size_t i = n; i < std::min(m_size, chunks * ChunkSize); ++i)
            (*this)[i] = T();
        if (chunks < m_chunks.size())
            m_chunks.resize(chunks);
        while (m_chunks.size() < chunks)
            m_chunks.push_back(std::make_unique<T[]>(ChunkSize));
        m_size = n;
    }

    // count default elements at position at
    void insert(std::size_t at, std::size_t count)
    {
        const std::size_t old = m_size;
        resize(old + count);
        for (std::size_t i = old; i-- > at;)
            (*this)[i + count] = std::move((*this)[i]);
        for (std::size_t i = at; i < at + count; ++i)
            (*this)[i] = T();
    }

    void erase(std::size_t at, std::size_t count)
    {
        for (std::size_t i = at; i + count < m_size; ++i)
            (*this)[i] = std::move((*this)[i + count]);
        resize(m_size - count);
    }

    void swap(ChunkedVector &other) noexcept
    {
        m_chunks.swap(other.m_chunks);
        std::swap(m_size, other.m_size);
    }

private:
    std::vector<std::unique_ptr<T[]>> m_chunks;
    std::size_t m_size = 0;
};

} // namespace plat
